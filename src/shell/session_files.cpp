#include "shell/session_files.h"

#include <string>

namespace mirune {

namespace fs = std::filesystem;

namespace {

// The first lines of a recorded session, which the options of its replay end.
constexpr const char* session_heading =
    "# A session of mirune, played again on a copy of the game folder as it was when it\n"
    "# began: mirune --headless --input FILE";

// The options of a replay that reads as this run does: auto mode's pace, and the record of the
// messages read as it was at the start, which a recorded run keeps beside its session in
// SESSION.read-record (the replay adds what it reads to it).
std::string replay_options(const fs::path& session, const ReadingOptions& reading,
                           const ReaderPace& pace, std::ostream& report) {
    std::string options;
    if (reading.auto_mode) options += " --auto-mode";
    options += " --auto-base " + std::to_string(pace.auto_base_ms);
    options += " --auto-per-character " + std::to_string(pace.auto_per_character_ms);
    if (pace.skip_unread) options += " --skip-unread";
    if (!reading.read_record_dir.empty()) {
        fs::path copy = session;
        copy += ".read-record";
        const Status kept = keep_read_record(reading.read_record_dir, copy);
        if (kept.ok()) {
            options += " --read-record " + copy.filename().string();
        } else {
            report << "mirune: the record of the messages read is not kept for the replay: "
                   << kept.error << "\n";
        }
    }
    return options;
}

}  // namespace

Result<std::unique_ptr<SessionFiles>> SessionFiles::open(const fs::path& session,
                                                         const fs::path& transcript,
                                                         const ReadingOptions& reading,
                                                         const ReaderPace& pace,
                                                         std::ostream& report) {
    using Opened = Result<std::unique_ptr<SessionFiles>>;
    auto files = std::make_unique<SessionFiles>();
    if (!session.empty()) {
        files->session_file_.open(session, std::ios::trunc);
        if (!files->session_file_) return Opened::failure(session.string() + ": cannot be written");
        files->session_path_ = session;
        files->session_file_ << session_heading << replay_options(session, reading, pace, report)
                             << " GAME_DIR\n";
        files->session_.emplace(files->session_file_);
    }
    if (!transcript.empty()) {
        files->transcript_file_.open(transcript, std::ios::trunc);
        if (!files->transcript_file_)
            return Opened::failure(transcript.string() + ": cannot be written");
        files->transcript_.emplace(files->transcript_file_);
    }
    return Opened::success(std::move(files));
}

Platform& SessionFiles::over(Platform& backend) {
    return platform_.emplace(backend, session_ ? &*session_ : nullptr,
                             transcript_ ? &*transcript_ : nullptr);
}

void SessionFiles::finish(std::ostream& report) {
    if (!session_) return;
    platform_->finish();
    report << "mirune: the session is recorded in " << session_path_.string()
           << " (mirune --headless --input FILE plays it again)\n";
}

}  // namespace mirune
