/*
 * Runs the tool through the shell inside a temporary folder, collects its status and both output
 * streams from files there, and converts between text, bytes and masked data.
 */
#include "tool/tool_run.h"

#include <sys/wait.h>

#include <cstdlib>

#include "formats/scramble.h"

namespace mirune::test {

std::string text_of(const Bytes& b) {
    return std::string(b.begin(), b.end());
}
Bytes bytes_of(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

Bytes unscrambled(Bytes b) {
    scramble(b);
    return b;
}

ToolRun run_tool(const TempDir& dir, const std::string& args) {
    const std::string command =
        "cd '" + dir.path().string() + "' && '" MIRUNE_TOOL "' " + args + " > tool.out 2> tool.err";
    const int raw = std::system(command.c_str());
    ToolRun run;
    // The raw value is a wait status; -1 stands for a shell that did not exit normally.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = text_of(dir.read("tool.out"));
    run.err = text_of(dir.read("tool.err"));
    return run;
}

}  // namespace mirune::test
