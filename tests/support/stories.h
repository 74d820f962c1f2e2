#pragma once
// Small stories that several suites play.

#include <string_view>

namespace mirune::test {

// Four messages, then a choice list of two ("left", "right"), each answered by a message of its
// own ("went left", "went right").
inline constexpr std::string_view four_messages_and_a_choice =
    "*101-10\n"
    "\"one\n"
    "\"two\n"
    "\"three\n"
    "\"four\n"
    "QS2,1,1\n"
    "QPleft,right\n"
    "QA1-1\n"
    "\"went left\n"
    "QA2-1\n"
    "\"went right\n";

}  // namespace mirune::test
