#pragma once
// The files of a recorded run (--record, --transcript): the session, an input file whose head
// names the options of a replay that reads as the run did, and the transcript of what the
// reader was shown; their writers, and the platform that stands between the engine and the
// backend while they are written.

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>

#include "formats/result.h"
#include "platform/platform.h"
#include "shell/reading_comforts.h"
#include "shell/session_recorder.h"

namespace mirune {

class SessionFiles {
  public:
    // Opens the files before the game starts; an empty path asks for none of that file. The
    // session's head names auto mode's pace at the start and the record of the messages read as
    // it is now, which the session keeps beside itself in SESSION.read-record (`reading` and
    // `pace` being this run's); a record that cannot be kept is told to `report`. Fails, naming
    // the file, when one cannot be written.
    static Result<std::unique_ptr<SessionFiles>> open(const std::filesystem::path& session,
                                                      const std::filesystem::path& transcript,
                                                      const ReadingOptions& reading,
                                                      const ReaderPace& pace, std::ostream& report);

    // The engine's platform from now on.
    Platform& over(Platform& backend);
    // Start-up is over and the main loop begins: the session's clock starts.
    void begin() { platform_->begin(); }
    // The session's last lines, and where the reader finds it (told to `report`).
    void finish(std::ostream& report);

  private:
    std::ofstream session_file_;
    std::ofstream transcript_file_;
    std::optional<SessionWriter> session_;
    std::optional<TranscriptWriter> transcript_;
    std::optional<RecordingPlatform> platform_;
    std::filesystem::path session_path_;
};

}  // namespace mirune
