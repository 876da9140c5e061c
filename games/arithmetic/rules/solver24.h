#pragma once
// Whether four whole numbers make 24 with + - * / and any grouping, each number used once.
#include <array>

namespace susuan {

// Results closer to 24 than this count as 24: 8 / (3 - 8 / 3) is a hair off in doubles.
inline constexpr double kTwentyFourTolerance = 1e-8;

bool canForm24(const std::array<int, 4>& values);

}  // namespace susuan
