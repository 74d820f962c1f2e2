#pragma once
// Translation catalogues in gettext's PO form, as translators' editors and gettext's own tools
// read them: a header entry, then one entry a text, each with its comments, context, original
// and translation. The reader keeps the line of every translation, so that a finding about a
// text can name the catalogue's line.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/result.h"

namespace mirune::tool {

struct PoEntry {
    std::vector<std::string> extracted_comments;  // "#." lines, for the translator
    std::vector<std::string> references;          // "#:" places in the sources
    std::vector<std::string> flags;               // "#," flags such as "fuzzy"
    std::optional<std::string> context;           // msgctxt
    std::string original;                         // msgid
    std::string translation;                      // msgstr; empty when untranslated
    std::size_t line = 0;                         // where the entry begins, from 1
    std::size_t translation_line = 0;             // where its msgstr begins

    bool fuzzy() const;
};

struct PoCatalogue {
    std::vector<std::string> header_comments;  // "# " lines before the header entry
    bool header_fuzzy = false;                 // a template's header, to be filled in
    std::string header;                        // the header entry's msgstr: "Name: value\n" fields
    std::vector<PoEntry> entries;
};

// The catalogue as PO text. Texts with line breaks are written one line of the text a line.
std::string write_po(const PoCatalogue& catalogue);

// Reads a PO text in UTF-8; obsolete entries ("#~") are passed over. A failure is
// "line N: what is wrong".
Result<PoCatalogue> read_po(std::string_view text);

}  // namespace mirune::tool
