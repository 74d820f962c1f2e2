#pragma once
// The outcome of reading or writing a data file: a value and, when something was wrong, a
// message. Readers that can recover part of the data fill `value` even when they report an error.
// Every caller decides what an error means to it; a result cannot be dropped unseen.

#include <string>
#include <utility>
#include <variant>

namespace mirune {

template <class T>
struct [[nodiscard]] Result {
    T value{};
    std::string error;  // empty on success

    bool ok() const { return error.empty(); }

    static Result success(T v) { return Result{std::move(v), {}}; }
    static Result failure(std::string message, T partial = T{}) {
        return Result{std::move(partial), std::move(message)};
    }
};

// The outcome of an operation that gives nothing back: done, or the reason it failed.
using Status = Result<std::monostate>;

}  // namespace mirune
