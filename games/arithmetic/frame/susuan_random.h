#pragma once
// Seeds of the quiz's and the 24 game's random draws: from --seed when given, so a run can be
// repeated, else from the clock; every game takes the next one.
#include <cstdint>

namespace susuan {

uint32_t NextGameSeed();

}  // namespace susuan
