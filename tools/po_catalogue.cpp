/*
 * Writes a PO catalogue as text and reads such text back. write_po puts the header first and the
 * entries after it, with field and quoted doing the line splitting and the escapes. read_po goes
 * through the text once, line by line, and gathers one entry at a time in local variables; a
 * comment, msgctxt or msgid after a msgstr closes the entry before it, and unquoted undoes the
 * escapes. The first error ends the reading with a message that names a line, so the caller gets a
 * whole catalogue or none.
 */
#include "po_catalogue.h"

#include <algorithm>
#include <cstdio>

namespace mirune::tool {

namespace {

// A string's C escapes, as PO files write them.
std::string quoted(std::string_view text) {
    // The result is always a single line, as a line break in the text turns into \n. Bytes from
    // 0x80 up pass unchanged, which keeps UTF-8 text readable.
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                // Without the cast, the bytes of UTF-8 characters would be negative where char is
                // signed, and would count as control characters.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    char octal[8];
                    // Always three digits, the most that unquoted takes: byte 1 before the digit 2
                    // becomes \0012 and reads back as the same two characters, where \12 would be
                    // a line break.
                    std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(c));
                    out += octal;
                } else {
                    out += c;
                }
        }
    }
    return out + '"';
}

// `keyword "text"`, or, for a text with line breaks, `keyword ""` and a line for each of them.
std::string field(std::string_view keyword, std::string_view text) {
    std::string out(keyword);
    const std::size_t first_break = text.find('\n');
    // A text whose only break is its last character still fits on one line, as does an empty one,
    // which gives `keyword ""`.
    if (first_break == std::string_view::npos || first_break + 1 == text.size())
        return out + ' ' + quoted(text) + '\n';
    out += " \"\"\n";
    while (!text.empty()) {
        // Each piece keeps its break: "a\nb" gives "a\n" (end = 1 + 1) and then "b", where no
        // break is found and end is the piece's size, 0 + 1.
        const std::size_t end = std::min(text.find('\n'), text.size() - 1) + 1;
        out += quoted(text.substr(0, end)) + '\n';
        text.remove_prefix(end);
    }
    return out;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // The carriage return goes too, so files with CR LF line ends read like those with LF.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The text of a quoted string with its escapes undone; nothing when it is not one.
std::optional<std::string> unquoted(std::string_view s, std::string& problem) {
    // The size test keeps a lone double quote from serving as both the opening and the closing
    // one.
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') {
        problem = "a string in double quotes was expected";
        return std::nullopt;
    }
    s = s.substr(1, s.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The outer quotes are already gone, so this refuses two strings on one line, such as "a"
        // "b".
        if (s[i] == '"') {
            problem = "a double quote inside a string must be written \\\"";
            return std::nullopt;
        }
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // Happens when the closing quote was itself escaped: of "abc\" the inner part is abc and a
        // backslash, with nothing left to escape.
        if (++i == s.size()) {
            problem = "the string ends with a lone backslash";
            return std::nullopt;
        }
        switch (s[i]) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'a':
                out += '\a';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'v':
                out += '\v';
                break;
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                if (s[i] >= '0' && s[i] <= '7') {
                    int value = 0;
                    // Up to three octal digits make one byte: \101 is 1 * 64 + 0 * 8 + 1 = 65, an
                    // "A".
                    for (int n = 0; n < 3 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++n, ++i)
                        value = value * 8 + (s[i] - '0');
                    // The digit loop stops one past the last digit, and the outer loop is about to
                    // step on as well; without this the next character would be lost.
                    --i;
                    out += static_cast<char>(value);
                } else {
                    problem = std::string("unknown escape \\") + s[i];
                    return std::nullopt;
                }
        }
    }
    return out;
}

// Comment text after its mark: "#. text" gives "text".
std::string comment_text(std::string_view line, std::size_t mark) {
    std::string_view rest = line.substr(mark);
    if (rest.starts_with(' ')) rest.remove_prefix(1);
    return std::string(trimmed(rest));
}

}  // namespace

bool PoEntry::fuzzy() const {
    return std::find(flags.begin(), flags.end(), "fuzzy") != flags.end();
}

std::string write_po(const PoCatalogue& catalogue) {
    std::string out;
    // Comments, references and flags are written as they are, without escapes, so they must hold
    // no line breaks.
    for (const std::string& c : catalogue.header_comments) out += "# " + c + '\n';
    if (catalogue.header_fuzzy) out += "#, fuzzy\n";
    // An empty msgid without a context is what marks the header when read_po meets it again.
    out += "msgid \"\"\n" + field("msgstr", catalogue.header);
    for (const PoEntry& entry : catalogue.entries) {
        out += '\n';
        for (const std::string& c : entry.extracted_comments) out += "#. " + c + '\n';
        for (const std::string& r : entry.references) out += "#: " + r + '\n';
        if (!entry.flags.empty()) {
            out += "#,";
            for (std::size_t i = 0; i < entry.flags.size(); ++i)
                out += (i ? ", " : " ") + entry.flags[i];
            out += '\n';
        }
        // Has to come before the msgid, because read_po refuses a msgctxt after it. An empty
        // context is written too; only an absent one is left out.
        if (entry.context) out += field("msgctxt", *entry.context);
        out += field("msgid", entry.original);
        out += field("msgstr", entry.translation);
    }
    return out;
}

Result<PoCatalogue> read_po(std::string_view text) {
    PoCatalogue catalogue;
    PoEntry entry;
    bool header_seen = false;
    // The field that continuation strings add to, and what the entry holds so far.
    std::string* open_field = nullptr;
    // has_translation is only set once has_original is, so a finished msgstr implies a msgid.
    bool has_original = false, has_translation = false, started = false;
    std::size_t line_number = 0;
    auto fail = [&](std::size_t at, const std::string& why) {
        return Result<PoCatalogue>::failure("line " + std::to_string(at) + ": " + why);
    };
    // Ends the entry read so far; false when it is incomplete.
    auto finish = [&]() -> bool {
        if (!started) return true;
        if (!has_original || !has_translation) return false;
        // Only the first entry of this kind is the header, wherever it stands; of its flags just
        // the fuzzy mark is kept.
        if (entry.original.empty() && !entry.context && !header_seen) {
            catalogue.header = entry.translation;
            catalogue.header_fuzzy = entry.fuzzy();
            header_seen = true;
        } else {
            catalogue.entries.push_back(std::move(entry));
        }
        // The entry was moved from or copied out, so it starts afresh. Clearing open_field keeps a
        // stray string from being added to the next entry.
        entry = PoEntry{};
        open_field = nullptr;
        has_original = has_translation = started = false;
        return true;
    };
    // A byte order mark left in place would make the first line look like an unknown keyword.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    while (!text.empty() || line_number == 0) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = trimmed(text.substr(0, end));
        // Takes the line break along with the line; the last line may have none, hence the limit.
        text.remove_prefix(std::min(end + 1, text.size()));
        ++line_number;
        // Blank lines count for the line numbers but do not end an entry.
        if (line.empty()) {
            if (text.empty()) break;
            continue;
        }
        const bool starts_entry = line.starts_with('#') || line.starts_with("msgctxt") ||
                                  (line.starts_with("msgid") && !line.starts_with("msgid_plural"));
        // The test of has_translation comes first because the same kinds of line also occur within
        // an entry: the msgid after its msgctxt must not close it.
        if (starts_entry && has_translation && !finish())
            return fail(entry.line, "the entry has no msgstr");
        if (has_original && !has_translation && line.starts_with('#'))
            return fail(line_number, "a comment inside an entry, before its msgstr");
        if (!started) {
            // The first line of the entry, which may be a comment above its keywords.
            entry.line = line_number;
            started = true;
        }
        if (line.starts_with("#~")) {  // obsolete, with the comments before it
            entry = PoEntry{};
            started = false;
            continue;
        }
        if (line.starts_with("#.")) {
            entry.extracted_comments.push_back(comment_text(line, 2));
        } else if (line.starts_with("#:")) {
            entry.references.push_back(comment_text(line, 2));
        } else if (line.starts_with("#,")) {
            std::string_view flags = line.substr(2);
            while (!flags.empty()) {
                // "#, fuzzy, no-wrap" gives the flags "fuzzy" and "no-wrap"; empty pieces between
                // commas are dropped.
                const std::size_t comma = std::min(flags.find(','), flags.size());
                if (const std::string_view f = trimmed(flags.substr(0, comma)); !f.empty())
                    entry.flags.emplace_back(f);
                flags.remove_prefix(std::min(comma + 1, flags.size()));
            }
        } else if (line.starts_with('#')) {
            // Translator comments and previous strings ("#|") say nothing to the game.
        } else {
            std::string problem;
            std::string_view value = line;
            std::string* target = nullptr;
            auto keyword = [&](std::string_view name) {
                // The name must end at a blank, a quote or the line's end, so "msgid" does not
                // take "msgid_plural", nor "msgstr" take "msgstr[0]"; those reach the plural
                // message below. On a match, value is left holding what follows the keyword.
                if (!line.starts_with(name) ||
                    (line.size() > name.size() && line[name.size()] != ' ' &&
                     line[name.size()] != '\t' && line[name.size()] != '"'))
                    return false;
                value = trimmed(line.substr(name.size()));
                return true;
            };
            if (line.starts_with('"')) {
                if (!open_field) return fail(line_number, "a string that continues no keyword");
                target = open_field;
            } else if (keyword("msgctxt")) {
                if (has_original) return fail(line_number, "msgctxt after the msgid");
                // Made present before its string is read, so that msgctxt "" differs from no
                // context at all and cannot mark a header.
                entry.context.emplace();
                target = &*entry.context;
            } else if (keyword("msgid")) {
                if (has_original) return fail(line_number, "a second msgid in one entry");
                has_original = true;
                target = &entry.original;
            } else if (keyword("msgstr")) {
                if (!has_original) return fail(line_number, "msgstr without a msgid before it");
                if (has_translation) return fail(line_number, "a second msgstr in one entry");
                has_translation = true;
                entry.translation_line = line_number;
                target = &entry.translation;
            } else if (line.starts_with("msgid_plural") || line.starts_with("msgstr[")) {
                return fail(line_number, "plural forms: the game's texts have none");
            } else {
                return fail(line_number, "\"" + std::string(line.substr(0, 20)) +
                                             "\" is no keyword of a PO file");
            }
            const auto part = unquoted(value, problem);
            // Tests whether there is a string, not whether it is empty: "" is valid and is how a
            // text of several lines begins.
            if (!part) return fail(line_number, problem);
            *target += *part;
            // Lets the quoted lines that follow add to the same text, which joins again what field
            // split up.
            open_field = target;
        }
        if (text.empty()) break;
    }
    // The last entry has no line after it to close it, so it is finished here.
    if (started && !finish()) return fail(entry.line, "the entry has no msgstr");
    if (!header_seen) return fail(1, "no header entry (msgid \"\")");
    return Result<PoCatalogue>::success(std::move(catalogue));
}

}  // namespace mirune::tool
