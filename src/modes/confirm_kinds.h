#pragma once
// The commands of the confirmation box, held in `confirm_kind` while the box asks.

#include <cstdint>

namespace mirune {

namespace confirm {
inline constexpr std::int32_t none = 0;  // after No
inline constexpr std::int32_t load = 1;
inline constexpr std::int32_t overwrite = 2;
inline constexpr std::int32_t return_to_title = 3;
inline constexpr std::int32_t erase_all = 4;
inline constexpr std::int32_t return_to_recollection = 5;
}  // namespace confirm

}  // namespace mirune
