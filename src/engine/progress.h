#pragma once
// What one step of a pass did. The main loop sleeps (until a message comes or the earliest
// noted due time) only after a pass in which no message came and every step said `idle`; so a
// step that changed anything at all, its own screen's state included, says `made`, and a step
// says `idle` only when it returned because nothing was due yet or nothing had changed. The
// type cannot be dropped: every caller of a step has to pass its answer on.

namespace mirune {

enum class [[nodiscard]] Progress : bool{idle = false, made = true};

constexpr Progress operator|(Progress a, Progress b) {
    return (a == Progress::made || b == Progress::made) ? Progress::made : Progress::idle;
}
constexpr Progress& operator|=(Progress& a, Progress b) {
    return a = a | b;
}

}  // namespace mirune
