// mirune-tool: compiles the story script and converts pictures into the game's file forms, and
// shows what the game's files hold.

#include <cstdio>
#include <cstring>
#include <string>

#include "tool_commands.h"
#include "tool_files.h"

namespace {

using namespace mirune::tool;

// One row of the command table. main picks the row by name and hands over to run, while
// print_usage and a command's own help print the texts. The pointers are only borrowed, so they
// must last as long as the program does, as string literals do.
struct Command {
    // Compared as a whole and with case, so "lz" is found but neither "LZ" nor "lzx".
    const char* name;
    // Written without the program's name, which both places that print it put in front. A command
    // with several forms keeps them in this one string, parted by " | ", because print_usage gives
    // each row a single line.
    const char* usage;
    // Printed through "%s", so a percent sign in it needs no doubling. It ends without a line
    // break, since main adds one; the breaks inside it are the ones the terminal shows.
    const char* help;
    // Called with the arguments after the command's name, and its result becomes the exit status
    // of the program. main calls it without a test for null, so a row must name a function.
    int (*run)(const Arguments&);
};

// A new command needs a row here and nothing in main: the lookup, the usage list and the command's
// --help all read this table. The rows are listed in this order, and of two rows with the same
// name the lookup would only ever reach the first.
const Command commands[] = {
    {"script", "script SOURCE.txt OUTDIR [--pictures DIR]",
     "Compiles a UTF-8 script into OUTDIR/scene00.bdt (Shift-JIS, CR LF line ends, masked) and\n"
     "OUTDIR/indexw.dat. A line \"*NAME\" (at most 7 ASCII characters) is a label: it is not\n"
     "written, it names the position of the next written byte. Every other line is written as it\n"
     "stands, converted to Shift-JIS and ended with CR LF.\n"
     "\n"
     "The script is read as the engine reads it; each finding names its line where it has one.\n"
     "Errors, which write nothing (exit status 1):\n"
     "  - a jump (\"G\", \"X\"), flag jump (\"?\") or \"QX\" to a label the script does not "
     "define;\n"
     "  - no label \"101-10\", where the story begins; a seen flag 140 + NN set (\"Z\") without\n"
     "    the label \"999-NN\" that plays recollection scene NN;\n"
     "  - a flag outside 0 to 160; a speaker name over 8 bytes or not closed on its line, a\n"
     "    choice text over 54 bytes, a picture name over 15;\n"
     "  - a question set, choice list or \"QX\" whose counts disagree, a limit under 1, a choice\n"
     "    list without a question set or an answer marker \"QA\", an answer section a choice\n"
     "    cannot find;\n"
     "  - a command with too many or too few arguments, a \"WK\" wait under 1 second, the second\n"
     "    byte of a double-byte character outside a text that reads as a command;\n"
     "  - a label over 7 characters or not of printable ASCII, defined twice, or more than 800\n"
     "    of them; a script over 600,000 bytes; text without a Shift-JIS form, a CR or zero\n"
     "    byte inside a line.\n"
     "Warnings, with the files written all the same (exit status 0):\n"
     "  - no label \"101-11\" (where a return to the title parks the story), \"111-10\",\n"
     "    \"211-10\" or \"310-10\" (where the three subjects start): a script without them\n"
     "    plays, but cannot reach those places;\n"
     "  - a message over its four lines (two for large type) or cutting a character at a line\n"
     "    end, a text or comment over 200 bytes, text that is no command, \"{\" or \"}\" not on a\n"
     "    line of its own, letters that stand for the (empty) preset names;\n"
     "  - with --pictures DIR, each picture the game folder DIR does not hold (a DIR that is no\n"
     "    folder is an error of its own).",
     script_command},
    {"unscript", "unscript scene00.bdt indexw.dat",
     "Prints a compiled script back in UTF-8, with its label lines.", unscript_command},
    {"picture", "picture IN.png OUT | picture info FILE",
     "Converts a PNG into a picture file; the extension of OUT picks the form: \".bmp\" (24-bit),\n"
     "\".BBM\" (16-bit, masked head) or \".zbm\" (16-bit, SZDD-compressed).\n\n"
     "\"picture info FILE\" tells what a picture file holds, from its bytes: its form, size and\n"
     "depth, and whether it is compressed; a file whose bytes are of another form than its name\n"
     "says, or that the game would read wrongly, is a warning.",
     picture_command},
    {"topng", "topng IN OUT.png", "Converts a picture file of any of the three forms into a PNG.",
     topng_command},
    {"save", "save [--json] mirune.sav | save remap OLD_GAME_DIR NEW_GAME_DIR mirune.sav OUT",
     "Prints the slots and settings of a save file; with --json as one JSON object (flags as\n"
     "objects from flag number to value, for the flags that are not 0).\n"
     "\n"
     "The file has no mark of its own; it is taken for a save file when it holds what the game\n"
     "writes: some bytes; in each used slot a stamp \"YY/MM/DD hh:mm\" and its zero byte; each\n"
     "empty slot all zero (the game writes a slot only with its stamp, and empties slots only by\n"
     "erasing everything); the settings among the values the game stores (display, skip and\n"
     "fade 0 or 1, text speed 0, 1 or 2, music state 0, 1, 2 or 99). Anything else is not a\n"
     "save file (exit status 1). A file shorter or longer than 4,664 bytes is read as the game\n"
     "reads it, with a warning: as far as it goes, or its first 4,664 bytes.\n"
     "\n"
     "\"save remap\" writes OUT, a copy of the save file whose used slots resume at the same\n"
     "places of the script in NEW_GAME_DIR as they did in OLD_GAME_DIR's: each script position\n"
     "(the command's, and the question set's) is found again by the label before it and the\n"
     "command's number after that label, the commands of the two versions lined up so that\n"
     "commands inserted or removed before it, or texts translated, move it along. A slot whose\n"
     "place is gone is left as it is and named, with the nearest label it could go to; the\n"
     "settings and every other byte are copied unchanged. OUT must not be the save file itself;\n"
     "it is written whole and then renamed into place.",
     save_command},
    {"text",
     "text export GAME_DIR|SCRIPT.txt CATALOGUE.po | "
     "text import [--wrap] GAME_DIR|SCRIPT.txt CATALOGUE.po OUT",
     "\"text export\" writes every text a reader sees, messages (normal and large), speaker names\n"
     "and choice texts, as a gettext PO catalogue in UTF-8 for translators' tools. Each entry's\n"
     "context is the label before the text and the text's number after it (\"111-10#3\"); a\n"
     "message's msgid holds the lines the message window shows, its comments the speaker and the\n"
     "limits, its reference the line of the source (of a game folder: the line that \"unscript\"\n"
     "lists).\n"
     "\n"
     "\"text import\" builds the script again with each translation in place of its text and\n"
     "writes OUT/scene00.bdt and OUT/indexw.dat as \"script\" does. An empty msgstr keeps the\n"
     "original; a fuzzy entry, or one whose context or msgid the script no longer has, is named\n"
     "and left out. A message's lines are kept where the translator broke them (each but the\n"
     "last filled with spaces to the window's width); --wrap breaks them again for the window, at\n"
     "spaces in half-width text and between full-width characters. The result is checked as\n"
     "\"script\" checks a source, and what concerns a text names the catalogue's line\n"
     "(CATALOGUE.po:LINE): a text without a Shift-JIS form, a '\"', '@' or ',' that would end a\n"
     "name or a choice, a choice or name over its bytes (errors, which write nothing); a line "
     "over\n"
     "the window's width, more lines than it shows, the letters that stand for the empty preset\n"
     "names (warnings).",
     text_command},
    {"lz", "lz pack IN OUT | lz unpack IN OUT",
     "Compresses a file into SZDD, the form of the \".zbm\" pictures, or expands one; the files\n"
     "are those of the Windows COMPRESS and EXPAND programs, and of mscompress and msexpand.",
     lz_command},
};

// The caller picks the stream: stdout when the usage was asked for, stderr when it answers a
// mistake, so that a redirected output doesn't fill with usage text.
void print_usage(std::FILE* to) {
    std::fprintf(
        to, "usage: mirune-tool COMMAND ARGUMENTS...   (mirune-tool COMMAND --help for more)\n");
    std::fprintf(to, "       mirune-tool --help | --version\n\n");
    for (const Command& c : commands) std::fprintf(to, "  mirune-tool %s\n", c.usage);
}

// Tested on the first argument only. The bare word "help" counts there because no command has that
// name; behind a command it stays an ordinary argument.
bool is_help(const std::string& a) {
    return a == "--help" || a == "-h" || a == "help";
}

}  // namespace

// The first argument decides everything: help and version are answered before the table is
// searched, so a command named like one of them would never run.
int main(int argc, char** argv) {
    // Must come before argv[1] is made into a string: with no arguments argv[1] is a null pointer.
    if (argc < 2) {
        print_usage(stderr);
        return exit_usage;
    }
    const std::string name = argv[1];
    if (is_help(name)) {
        print_usage(stdout);
        return exit_ok;
    }
    if (name == "--version") {
        // MIRUNE_VERSION has to be a macro for a string literal, as it is joined to its neighbours
        // while compiling. It becomes part of the format itself, so a percent sign in it would be
        // read as a conversion.
        std::printf("mirune-tool " MIRUNE_VERSION "\n");
        return exit_ok;
    }
    for (const Command& c : commands) {
        if (name != c.name) continue;
        // Leaves out the program and the command: "mirune-tool lz pack a b" gives "pack", "a",
        // "b". With the command alone both ends are argv + 2 and the list is empty.
        Arguments args(argv + 2, argv + argc);
        // A help option counts at any place among the arguments and is looked for before the
        // command runs, so "script a.txt out --help" writes no files. In return, no command can be
        // given "--help" or "-h" as a value; "help" is left out of this test and can be a file's
        // name.
        for (const std::string& a : args)
            if (a == "--help" || a == "-h") {
                std::printf("usage: mirune-tool %s\n\n%s\n", c.usage, c.help);
                return exit_ok;
            }
        return c.run(args);
    }
    // Reached only when no row had the name, since a matching row returns from inside the loop.
    report("unknown command \"" + name + "\"");
    print_usage(stderr);
    return exit_usage;
}
