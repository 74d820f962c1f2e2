/*
 * Lets the headless input driver play the engine through the HeadlessGame interface. Each public
 * function wraps the caller's engine in a new EngineGame and hands it to the overload of the same
 * name that takes a HeadlessGame. The engine's state carries over from call to call, while the
 * skip note, comforts and message memory start afresh.
 */
#include "shell/input_driver.h"

#include <utility>

#include "shell/main_loop.h"
#include "shell/route_driver.h"
#include "shell/start_up.h"

namespace mirune {

namespace {

class EngineGame final : public HeadlessGame {
  public:
    EngineGame(Engine& e, const ReadingOptions& options, std::function<void()> after_start_up = {})
        : e_(e), comforts_(e, options), after_start_up_(std::move(after_start_up)) {}
    bool start_up() override {
        // Qualified, since the plain name would find this member function instead.
        const bool ready = mirune::start_up(e_) == StartUp::ready;
        // Called even when start-up failed; only the returned value tells the driver of that.
        if (after_start_up_) after_start_up_();
        return ready;
    }
    // As the desktop's passes: a skip key held in the input file (the pad's) skips, the key A
    // turns auto mode on and off.
    void run_pass() override {
        // The pass's own result is dropped: a quit message also sets `e.quit`, which quit()
        // reports.
        run_main_loop_pass(e_, held_skip_, comforts_);
        messages_.note(e_);
    }
    bool quit() const override { return e_.quit; }
    GameView view() const override { return view_of(e_, messages_); }

  private:
    Engine& e_;
    HeldSkip held_skip_;
    ReadingComforts comforts_;
    MessageMemory messages_;
    std::function<void()> after_start_up_;
};

}  // namespace

void run_headless_until(Engine& e, HeadlessPlatform& platform, std::uint32_t limit) {
    EngineGame game(e, {});
    run_headless_until(game, platform, limit);
}

void run_headless_messages(Engine& e, HeadlessPlatform& platform) {
    EngineGame game(e, {});
    run_headless_messages(game, platform);
}

int run_input_file(Engine& e, HeadlessPlatform& platform, const std::vector<InputLine>& lines,
                   const std::filesystem::path& shots_dir, std::ostream& out,
                   const ReadingOptions& options, std::ostream& report,
                   std::function<void()> after_start_up) {
    EngineGame game(e, options, std::move(after_start_up));
    return run_input_file(game, platform, lines, shots_dir, out, report);
}

}  // namespace mirune
