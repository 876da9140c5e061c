// A save read and written again must not drift: the time carried in it comes back as the same
// double, however many digits it needs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "games/plusone/rules/save_file.h"

namespace plusone {
namespace {

TEST(SavePrecision, TheCarriedTimeReadsBackBitForBit) {
  SaveData save;
  save.position = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,1,2,3,4,5,5";
  save.score = 42;
  // Found by fuzzing: the shortest text of this double read back one unit lower.
  for (double time : {1.7777777777777679e22, 5e-324, 1.7976931348623157e308, 0.1 + 0.2}) {
    save.costTime = time;
    EXPECT_EQ(DecodeSave(EncodeSave(save)), save) << EncodeSave(save);
  }
  std::mt19937_64 bits(42);
  for (int i = 0; i < 5000; ++i) {
    uint64_t b = bits();
    std::memcpy(&save.costTime, &b, sizeof b);
    if (!std::isfinite(save.costTime)) continue;
    const SaveData back = DecodeSave(EncodeSave(save));
    ASSERT_EQ(std::memcmp(&back.costTime, &save.costTime, sizeof b), 0) << EncodeSave(save);
  }
}

}  // namespace
}  // namespace plusone
