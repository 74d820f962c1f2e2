// mirune: plays the game in a game directory, in a desktop window or headless.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/end_signals.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl/picture_layout.h"
#if !MIRUNE_HEADLESS_ONLY
#include "platform/sdl/desktop_settings.h"
#include "platform/sdl/sdl_platform.h"
#endif
#include "shell/demo_folder.h"
#include "shell/input_driver.h"
#include "shell/main_loop.h"
#include "shell/session_files.h"
#include "shell/start_up.h"
#include "shell/user_folders.h"

namespace {

// Kept by hand, apart from the parser: an option, range or default changed in parse_options or in
// the option structs has to be changed here as well. Shown by --help on standard output, while
// usage_error points to it without printing it.
constexpr const char* usage_text =
    "Usage: mirune [OPTION]... [GAME_DIR]\n"
    "Plays the game in GAME_DIR (by default the working directory). An option's value\n"
    "follows it as the next argument or after \"=\": --scale 2 or --scale=2.\n"
    "\n"
    "  --demo             play the demo game that came with mirune, unless a GAME_DIR is\n"
    "                     given; its save file and record of the messages read are kept in\n"
    "                     $XDG_DATA_HOME/mirune/demo (else ~/.local/share/mirune/demo)\n"
    "  --scale N          show the 640x480 picture N times enlarged (default: what fits)\n"
    "  --screen-width N   act as on a desktop N pixels wide (640: borderless, menu at the top)\n"
    "  --depth N          act as on a desktop of N bits per pixel (8, 16, 24 or 32)\n"
    "  --display-mode     full display switches to a real 640x480 mode where there is one\n"
    "  --filter F         how a resized or maximised window and the full display (Alt+Enter)\n"
    "                     scale the picture: nearest (the largest whole scale that fits,\n"
    "                     between black bands), sharp (as large as fits, each pixel a crisp\n"
    "                     block with only its edges blended) or smooth (as large as fits,\n"
    "                     blurred); default: sharp where what fits is at least 1.25 times the\n"
    "                     largest whole scale (1067x800 on 1280x800, not 640x480), else nearest\n"
    "  --smooth           the same as --filter smooth\n"
    "  --screenshots DIR  Print Screen (or F11) writes the picture as a PNG into DIR (default:\n"
    "                     $XDG_PICTURES_DIR/mirune, else ~/Pictures/mirune)\n"
    "  --keep-sound-unfocused\n"
    "                     music and sounds go on while another window has the focus (else\n"
    "                     they fall silent until the focus comes back)\n"
    "  --save-dir DIR     keep the save file mirune.sav in DIR (default: the game's folder, or\n"
    "                     $XDG_DATA_HOME/mirune/NAME, else ~/.local/share/mirune/NAME, when\n"
    "                     that cannot be written)\n"
    "  --auto-mode        start with auto mode on (the key A turns it on and off): the click\n"
    "                     after a message comes by itself, any click or key ends it\n"
    "  --auto-base MS     auto mode waits MS milliseconds after a message (default: 1500)\n"
    "  --auto-per-character MS  and MS more for each of its characters (default: 60)\n"
    "  --read-record DIR  keep the record of the messages read in DIR/read-messages (default:\n"
    "                     $XDG_DATA_HOME/mirune/NAME, else ~/.local/share/mirune/NAME; headless:\n"
    "                     none); skipping stops at the first message not read before\n"
    "  --no-read-record   keep no record: skipping runs on through every message\n"
    "  --skip-unread      skipping runs on through messages not read before too\n"
    "  --record FILE      write the session into FILE as an input file that --headless --input\n"
    "                     plays again (on a copy of the game folder as it was at the start):\n"
    "                     clicks, keys, pad buttons, pointer moves, menu commands, the answers\n"
    "                     of message boxes, the skip key, with the waits between them\n"
    "  --transcript FILE  write what the reader is shown into FILE, as a headless run prints it\n"
    "  --headless         run without a window (for tests and automation)\n"
    "  --input FILE       headless (and needed there): play the instructions of FILE, then end\n"
    "  --shots DIR        headless: folder for the screenshots of the input file\n"
    "  --no-music         headless: start without a disc, as a desktop without track files\n"
    "  -h, --help         show this help and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "Without a mouse: the arrows and Tab move the pointer, Enter or Space clicks, Backspace is\n"
    "the right button. A gamepad: D-pad or left stick move, A clicks, B right button, X held\n"
    "skips, Y backlog, Start menu, shoulders gallery pages, right stick moves the pointer.\n"
    "F1 (or Settings in the menu bar) opens the desktop's settings: the volumes, the scale and\n"
    "filter, the sound without the focus, auto mode's waits and skipping unread text (taken at\n"
    "the next message). They, the window's place and the options above that the program\n"
    "changes are kept in $XDG_CONFIG_HOME/mirune/settings.ini (else\n"
    "~/.config/mirune/settings.ini); an option given here counts for this run only.\n"
    "A recorded session leaves out the desktop's own comforts (the backlog, the Settings window,\n"
    "screenshots): the game waits through them and the replay's clock passes the same. The\n"
    "file's head names the replay's options: auto mode's pace at the start and the record of\n"
    "the messages read as it was, which the recording keeps in FILE.read-record.\n";

// What the command line asked for, before any settings file is merged in. Several values double as
// "not given": 0 for `scale`, `screen_width` and `depth`, `automatic` for `filter`, an empty path
// for most folders and files. That works because the parser accepts no 0 for those numbers and no
// empty value.
struct Options {
    std::filesystem::path game_dir = ".";
    bool headless = false;
    std::filesystem::path input;
    std::filesystem::path shots = ".";
    bool no_music = false;
    int scale = 0;
    int screen_width = 0;
    int depth = 0;
    bool display_mode = false;
    mirune::PictureFilter filter = mirune::PictureFilter::automatic;
    std::filesystem::path screenshots;
    std::filesystem::path save_dir;
    bool keep_sound_unfocused = false;
    mirune::ReadingOptions reading;
    bool auto_base_given = false;  // else the settings file's wait counts
    bool auto_per_character_given = false;
    bool no_read_record = false;
    bool demo = false;                 // the demo game plays: GAME_DIR was not given
    std::filesystem::path record;      // the session's input file
    std::filesystem::path transcript;  // what the reader was shown
};

// The longest wait of auto mode that can be asked for, a minute.
constexpr int max_auto_ms = 60'000;

// Ends the program with status 2, the status for a command line that cannot be run. Being
// noreturn, it lets callers carry on after their check without a return of their own; locals up
// the stack are not destroyed, as std::exit does not unwind.
[[noreturn]] void usage_error(const std::string& message) {
    std::cerr << "mirune: " << message << " (see mirune --help)\n";
    std::exit(2);
}

// A folder with neither of the two script files is no game's folder; one of them missing is a
// damaged game, which start-up tells in its own box.
bool holds_no_game(const std::filesystem::path& dir) {
    // The error_code overloads keep a folder that cannot be looked into from throwing; the code
    // itself is not read, just the two results.
    std::error_code ec;
    return !std::filesystem::exists(dir / "scene00.bdt", ec) &&
           !std::filesystem::exists(dir / "indexw.dat", ec);
}

// Reads a whole decimal number between `low` and `high`, both included, or ends in usage_error. An
// empty text would read as 0, so callers pass what `value()` returns, which is not empty.
int number_argument(const std::string& option, const std::string& value, int low, int high) {
    char* end = nullptr;
    const long n = std::strtol(value.c_str(), &end, 10);
    // `*end` must be the closing zero: "2x" stops at the x and is refused. A number too long for a
    // long comes back from strtol as its largest or smallest value, which lies outside the ranges
    // used here, so it is refused too.
    if (*end != 0 || n < low || n > high)
        usage_error(option + " takes a number from " + std::to_string(low) + " to " +
                    std::to_string(high));
    return static_cast<int>(n);
}

// One pass from left to right fills the options, then the checks that concern several options run,
// so the order in which they are given does not matter to those checks. When an option is
// repeated, the later value replaces the earlier one. A mistake ends the program at the first one
// found.
Options parse_options(int argc, char** argv) {
    Options o;
    // Both flags tell a value given from a default: `game_dir` and `shots` start as ".", which
    // someone may also type.
    bool have_dir = false;
    bool have_shots = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // "--name=value" is the option "--name" with its value.
        std::optional<std::string> attached;
        // Splits at the first equals sign, so "--record=a=b" is "--record" with the value "a=b".
        // The value is copied out before `arg` is cut. Words without two leading dashes stay
        // whole, so a folder name may hold an equals sign.
        if (const auto equals = arg.find('='); arg.starts_with("--") && equals != arg.npos) {
            attached = arg.substr(equals + 1);
            arg.resize(equals);
        }
        // The option's value: the one attached, or the next argument.
        auto value = [&]() -> std::string {
            // `++i` moves the loop's own index, so the word taken is not read again as an option;
            // call this once per option at most. The next word is taken whatever it looks like:
            // "--input --headless" names a file "--headless". An empty value, as in "--scale=", is
            // refused.
            std::string v = attached ? *attached : i + 1 < argc ? argv[++i] : "";
            if (v.empty()) usage_error(arg + " needs a value");
            return v;
        };
        // Refuses a switch such as "--headless=0", which would otherwise turn on the very thing it
        // seems to turn off.
        auto no_value = [&] {
            if (attached) usage_error(arg + " takes no value");
        };
        // Acts as soon as it is reached: arguments after it are not looked at and no game folder
        // is needed, but a mistake before it is reported first.
        if (arg == "--help" || arg == "-h") {
            no_value();
            std::cout << usage_text;
            std::exit(0);
        } else if (arg == "--version") {
            no_value();
            // The two literals are joined by the compiler, so MIRUNE_VERSION has to be defined as
            // a quoted string.
            std::cout << "mirune " MIRUNE_VERSION "\n";
            std::exit(0);
        } else if (arg == "--headless") {
            no_value();
            o.headless = true;
        } else if (arg == "--demo") {
            no_value();
            o.demo = true;
        } else if (arg == "--no-music") {
            no_value();
            o.no_music = true;
        } else if (arg == "--display-mode") {
            no_value();
            o.display_mode = true;
        } else if (arg == "--smooth") {
            // Writes the same field as --filter, so of the two the one given last counts.
            no_value();
            o.filter = mirune::PictureFilter::smooth;
        } else if (arg == "--keep-sound-unfocused") {
            no_value();
            o.keep_sound_unfocused = true;
        } else if (arg == "--auto-mode") {
            no_value();
            o.reading.auto_mode = true;
        } else if (arg == "--skip-unread") {
            no_value();
            o.reading.skip_unread = true;
        } else if (arg == "--no-read-record") {
            no_value();
            o.no_read_record = true;
        } else if (arg == "--auto-base") {
            // 0 is a wait one may ask for, so no number is left to mean "not given"; this flag is
            // what lets run_desktop choose between the option and the settings file.
            o.auto_base_given = true;
            o.reading.auto_base_ms =
                static_cast<std::uint32_t>(number_argument(arg, value(), 0, max_auto_ms));
        } else if (arg == "--auto-per-character") {
            o.auto_per_character_given = true;
            o.reading.auto_per_character_ms =
                static_cast<std::uint32_t>(number_argument(arg, value(), 0, max_auto_ms));
        } else if (arg == "--read-record") {
            o.reading.read_record_dir = value();
        } else if (arg == "--scale") {
            o.scale = number_argument(arg, value(), 1, 16);
        } else if (arg == "--screen-width") {
            // The picture's own width is the least accepted, which also keeps 0 free to mean "not
            // given".
            o.screen_width = number_argument(arg, value(), mirune::screen_w, 100000);
        } else if (arg == "--depth") {
            o.depth = number_argument(arg, value(), 1, 32);
            // The range check above has already refused words and numbers outside 1 to 32; this
            // one catches those in between, such as 12.
            if (o.depth != 8 && o.depth != 16 && o.depth != 24 && o.depth != 32)
                usage_error("--depth takes 8, 16, 24 or 32");
        } else if (arg == "--filter") {
            const std::string name = value();
            if (name == "nearest") {
                o.filter = mirune::PictureFilter::nearest;
            } else if (name == "sharp") {
                o.filter = mirune::PictureFilter::sharp;
            } else if (name == "smooth") {
                o.filter = mirune::PictureFilter::smooth;
            } else {
                // `automatic` has no name on the command line: leaving the option out is the way
                // to get it, or the settings file's filter.
                usage_error("--filter takes nearest, sharp or smooth");
            }
        } else if (arg == "--screenshots") {
            o.screenshots = value();
        } else if (arg == "--save-dir") {
            o.save_dir = value();
        } else if (arg == "--input") {
            o.input = value();
        } else if (arg == "--record") {
            o.record = value();
        } else if (arg == "--transcript") {
            o.transcript = value();
        } else if (arg == "--shots") {
            o.shots = value();
            have_shots = true;
        } else if (!arg.empty() && arg[0] == '-') {
            // A lone "-" ends here too. A game folder whose name starts with a dash has to be
            // written with a path before it, as in "./-name".
            usage_error("unknown option " + arg);
        } else if (have_dir) {
            usage_error("only one game directory can be given");
        } else {
            // An empty argument also arrives here, and is refused by the folder check after the
            // loop.
            o.game_dir = arg;
            have_dir = true;
        }
    }
    std::error_code ec;
    // Settled after the loop because GAME_DIR may follow --demo. From here on `demo` means that
    // the demo is what plays, which save_folder and reading_options rely on.
    o.demo = o.demo && !have_dir;
    if (o.demo) {
        // Replaces the default "." before the checks below, so the demo's folder goes through the
        // same ones as a folder given by hand.
        o.game_dir = mirune::find_demo_game(mirune::running_program());
        if (o.game_dir.empty())
            usage_error(
                "--demo finds no demo game in share/mirune/demo beside the program's "
                "folder");
    }
    // Comes before the look for the script files, so that a mistyped path is reported as a missing
    // folder and not as a folder without a game.
    if (!std::filesystem::is_directory(o.game_dir, ec))
        usage_error("no such game directory: " + o.game_dir.string());
    if (!o.input.empty() && !o.headless) usage_error("--input needs --headless");
    // Tests the flag and not `o.shots`, which is "." even when nothing was given.
    if (have_shots && !o.headless) usage_error("--shots needs --headless");
    if (o.no_music && !o.headless) usage_error("--no-music needs --headless");
    // Refusing the pair here means reading_options need not decide which of them wins.
    if (o.no_read_record && !o.reading.read_record_dir.empty())
        usage_error("--read-record and --no-read-record exclude each other");
    // Nothing but an input file ever ends a headless run.
    if (o.headless && o.input.empty()) usage_error("--headless needs --input FILE");
    if (holds_no_game(o.game_dir)) {
        const std::string dir =
            have_dir ? o.game_dir.string() : std::filesystem::current_path(ec).string();
        std::cerr << "mirune: " << dir
                  << " holds no game (no scene00.bdt or indexw.dat); give the game's "
                  << "folder: mirune GAME_DIR\n";
        std::exit(2);
    }
    return o;
}

// Where the save file is kept; the terminal hears of it once when that is not the game's folder.
// The demo's folder belongs to the program, whoever may write to it: its save goes to the
// demo's data folder.
std::filesystem::path save_folder(const Options& o) {
    // A folder given with --save-dir wins even for the demo. When neither applies, the empty path
    // leaves the choice to choose_save_folder.
    const std::filesystem::path asked =
        o.demo && o.save_dir.empty() ? mirune::demo_data_folder() : o.save_dir;
    const mirune::SaveFolderChoice choice = mirune::choose_save_folder(o.game_dir, asked);
    // Goes to the error stream, since a headless run hands standard output to run_input_file.
    if (!choice.note.empty()) std::cerr << choice.note << "\n";
    return choice.folder;
}

// The reading comforts as asked for; the desktop keeps its record of what was read in the
// game's data folder unless told otherwise, a headless run only where it is told.
mirune::ReadingOptions reading_options(const Options& o) {
    // Works on a copy. The order of precedence is --read-record, then the demo's data folder, then
    // the folder for this game; with --no-read-record, or headless without --read-record, the path
    // stays empty.
    mirune::ReadingOptions reading = o.reading;
    if (reading.read_record_dir.empty() && !o.headless && !o.no_read_record && o.demo)
        reading.read_record_dir = mirune::demo_data_folder();
    // Tests the path again because the demo's folder may just have been filled in: that path skips
    // this branch and goes on to the one that makes the folder, as a path from --read-record does.
    if (reading.read_record_dir.empty() && !o.headless && !o.no_read_record) {
        std::string note;
        reading.read_record_dir = mirune::game_data_folder(o.game_dir, note);
        if (!note.empty()) std::cerr << note << "; no record of the messages read is kept\n";
    } else if (!reading.read_record_dir.empty()) {
        std::error_code ec;
        // A folder that is already there is no error. A failure is reported but does not stop the
        // game, and the path stays set.
        std::filesystem::create_directories(reading.read_record_dir, ec);
        if (ec)
            std::cerr << "mirune: " << reading.read_record_dir.string()
                      << ": cannot make the folder of the record: " << ec.message() << "\n";
    }
    return reading;
}

// The files of --record and --transcript, opened before the game starts; none without those
// options. A file that cannot be written ends the program.
std::unique_ptr<mirune::SessionFiles> open_session_files(const Options& o,
                                                         const mirune::ReadingOptions& reading,
                                                         const mirune::ReaderPace& pace) {
    // Callers take the null pointer as "no recording" and test it before each use.
    if (o.record.empty() && o.transcript.empty()) return nullptr;
    mirune::Result<std::unique_ptr<mirune::SessionFiles>> opened =
        mirune::SessionFiles::open(o.record, o.transcript, reading, pace, std::cerr);
    if (!opened.ok()) {
        std::cerr << "mirune: " << opened.error << "\n";
        std::exit(2);
    }
    // The move is needed: `value` is a member, which a return does not move by itself, and a
    // unique_ptr cannot be copied.
    return std::move(opened.value);
}

#if !MIRUNE_HEADLESS_ONLY
// Starts the game and runs it to its end. A start-up that failed has told the reader why and
// posted the window's destruction; the main loop then takes the window down as at every end,
// and the program reports the failure in its exit status.
int play(mirune::Engine& engine, const mirune::ReadingOptions& reading,
         mirune::SessionFiles* recording) {
    // The result is held until the end, because the main loop has to run after a failed start too.
    // `recording` may be null and stays owned by the caller; it begins once start-up has returned
    // and finishes once the loop has.
    const mirune::StartUp started = mirune::start_up(engine);
    if (recording) recording->begin();
    const int status = mirune::run_main_loop(engine, reading);
    if (recording) recording->finish(std::cerr);
    // After a failed start the loop's own status is dropped, so a window taken down in good order
    // does not pass for a successful run.
    return started == mirune::StartUp::ready ? status : EXIT_FAILURE;
}
#endif

// Plays an input file on a platform without a window. Returns 2 when the input file cannot be
// read, else what run_input_file returns.
int run_headless(const Options& o) {
    mirune::HeadlessPlatform::Options ho;
    // 0 means the option was not given, and the platform's own default stays.
    if (o.depth) ho.desktop_depth = o.depth;
    if (o.screen_width) ho.screen_width = o.screen_width;
    mirune::HeadlessPlatform platform(ho);
    platform.cd.has_drive = !o.no_music;
    // Parsed before the session files are opened, so a bad input file ends the run before --record
    // or --transcript touches a file.
    const auto lines = mirune::parse_input_file(o.input);
    if (!lines.ok()) {
        std::cerr << "mirune: " << lines.error << "\n";
        return 2;
    }
    const mirune::ReadingOptions reading = reading_options(o);
    // The pace comes from the command line and the built-in defaults alone. No settings file is
    // read on this path, so a replay does not change with the user's desktop settings.
    const std::unique_ptr<mirune::SessionFiles> recording =
        open_session_files(o, reading,
                           mirune::ReaderPace{reading.auto_base_ms, reading.auto_per_character_ms,
                                              reading.skip_unread});
    // With a recording, the engine talks to the platform through the one `over` returns; without,
    // directly. Declared after both, the engine is destroyed before them.
    auto engine = std::make_unique<mirune::Engine>(recording ? recording->over(platform) : platform,
                                                   o.game_dir);
    engine->save_dir = save_folder(o);
    mirune::catch_end_signals();
    // Takes the platform itself beside the engine, whose own view of it may be the recording's.
    // The callback leaves it to run_input_file to say when recording begins; its reference to
    // `recording` holds because the call returns before that goes away.
    const int status = mirune::run_input_file(*engine, platform, lines.value, o.shots, std::cout,
                                              reading, std::cerr, [&recording] {
                                                  if (recording) recording->begin();
                                              });
    if (recording) recording->finish(std::cerr);
    return status;
}

#if MIRUNE_HEADLESS_ONLY
// A build for node has no desktop: it plays input files alone.
int run_desktop(const Options&) {
    std::cerr << "mirune: this build plays headless only (--headless --input FILE)\n";
    // The same status as for a command line that cannot be run.
    return 2;
}
#else
// Merges the options with the settings file, then makes the platform, the engine and any
// recording, and plays. The lock comes first, so a second copy ends before it reads settings or
// opens session files.
int run_desktop(const Options& o) {
    // A second start while one runs shows nothing and does nothing; the terminal hears why.
    if (!mirune::acquire_single_instance_lock()) {
        std::cerr << "mirune: the game is already running; this second copy ends\n";
        // Counts as success: a launcher should not report an error because the game is already up.
        return 0;
    }
    // The settings file's values, each overridden for this run by an option given.
    mirune::SdlOptions so;
    so.settings_file = mirune::default_settings_file();
    // Without a path for the settings file, `settings_in_file` keeps its initial values and the
    // merge below works on those.
    if (!so.settings_file.empty())
        so.settings_in_file = mirune::read_desktop_settings(so.settings_file, std::cerr);
    // A reference into `so`, not a copy. The merged values go into other fields and the file's own
    // stay as read, so the platform gets both and can tell an option for this run from a kept
    // setting.
    const mirune::DesktopSettings& kept = so.settings_in_file;
    so.game_dir = o.game_dir;
    so.scale = o.scale ? o.scale : kept.scale;
    so.screen_width = o.screen_width;
    so.depth = o.depth;
    // The switches are joined with "or": an option can turn one on for this run, but none turns
    // off what the settings file has on.
    so.display_mode = o.display_mode || kept.display_mode;
    so.filter = o.filter != mirune::PictureFilter::automatic ? o.filter : kept.filter;
    so.keep_sound_unfocused = o.keep_sound_unfocused || kept.keep_sound_unfocused;
    so.volumes = kept.volumes;
    // With --auto-base 0 the wait is 0 whatever the file says; without the option the file's wait
    // is used. The two waits are decided separately, so one may come from each source.
    so.reader_pace = mirune::ReaderPace{
        .auto_base_ms = o.auto_base_given ? o.reading.auto_base_ms
                                          : static_cast<std::uint32_t>(kept.auto_base_ms),
        .auto_per_character_ms = o.auto_per_character_given
                                     ? o.reading.auto_per_character_ms
                                     : static_cast<std::uint32_t>(kept.auto_per_character_ms),
        .skip_unread = o.reading.skip_unread || kept.skip_unread,
    };
    so.window = kept.window;
    so.maximized = kept.maximized;
    so.default_screenshots_dir = mirune::default_screenshots_folder();
    // The option comes first, then the settings file, then the default folder, which is also
    // passed on by itself above.
    so.screenshots_dir = !o.screenshots.empty()      ? o.screenshots
                         : !kept.screenshots.empty() ? kept.screenshots
                                                     : so.default_screenshots_dir;
    // Holds the command line's own waits; those merged with the settings file travel in
    // `so.reader_pace`, which is why the session files are given both.
    const mirune::ReadingOptions reading = reading_options(o);
    const std::unique_ptr<mirune::SessionFiles> recording =
        open_session_files(o, reading, so.reader_pace);
    mirune::Result<std::unique_ptr<mirune::Platform>> made = mirune::make_sdl_platform(so);
    if (!made.ok()) {
        std::cerr << "mirune: " << made.error << "\n";
        // Status 1 sets a desktop that could not be opened apart from the 2 of a wrong command
        // line.
        return 1;
    }
    std::unique_ptr<mirune::Platform> platform = std::move(made.value);
    // Created last and so destroyed first on return, while the platform it works on is still
    // there.
    auto engine = std::make_unique<mirune::Engine>(
        recording ? recording->over(*platform) : *platform, o.game_dir);
    // Has to be set before `play`, which starts the game at once.
    engine->save_dir = save_folder(o);
    mirune::catch_end_signals();
    return play(*engine, reading, recording.get());
}
#endif

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse_options(argc, argv);
    // parse_options returns just for a combination that can be run, so neither path checks again
    // that the game folder exists or that a headless run has its input file.
    return options.headless ? run_headless(options) : run_desktop(options);
}
