/*
 * Pads a clock field: 7 becomes "07", 12 stays "12".
 */
#include "games/hex/rules/pass_timer.h"

namespace pjlbx {

std::string twoDigits(int value) {
  return (value >= 0 && value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace pjlbx
