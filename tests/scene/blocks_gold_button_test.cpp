// The block puzzle's gold button through the driver: whatever the balance, from a fresh profile's
// to the widest an int can be, the text that shows it sits in the pill right of the coin, reads
// the profile's balance, and stays readable.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "blocks_session.h"

namespace {

using blockstest::BlocksSession;

// The node under BtnGold (the button itself included) whose text is the balance, or null.
const rapidjson::Value* BalanceNode(const rapidjson::Value& tree, const std::string& balance) {
  std::function<const rapidjson::Value*(const rapidjson::Value&, bool)> walk =
      [&](const rapidjson::Value& n, bool inButton) -> const rapidjson::Value* {
    inButton = inButton || std::string(n["name"].GetString()) == "BtnGold";
    if (inButton && balance == n["text"].GetString()) return &n;
    for (const auto& c : n["children"].GetArray())
      if (const rapidjson::Value* hit = walk(c, inButton)) return hit;
    return nullptr;
  };
  return walk(tree, false);
}

// The pill is 190 x 64 with the coin over its units 13..55 from the left.
void ExpectClearOfTheCoin(BlocksSession& s, int gold) {
  rapidjson::Document t = s.Ok("tree");
  const rapidjson::Value* shown = BalanceNode(t["tree"], std::to_string(gold));
  ASSERT_NE(shown, nullptr) << "no node shows " << gold;
  rapidjson::Document pill = s.Find("BtnGold");
  ASSERT_TRUE(pill.IsObject());
  const float left = pill["box"][0].GetFloat(), width = pill["box"][2].GetFloat();
  const float bottom = pill["box"][1].GetFloat(), height = pill["box"][3].GetFloat();
  const auto& box = (*shown)["box"];
  EXPECT_GE(box[0].GetFloat(), left + 56) << gold << " runs over the coin";
  EXPECT_LE(box[0].GetFloat() + box[2].GetFloat(), left + width - 12) << gold << " runs out of the pill";
  EXPECT_GE(box[1].GetFloat(), bottom);
  EXPECT_LE(box[1].GetFloat() + box[3].GetFloat(), bottom + height);
  EXPECT_GE(box[3].GetFloat(), 20) << gold << " shrunk past reading";
}

TEST(BlocksGoldButton, EveryBalanceStaysRightOfTheCoin) {
  for (const char* locale : {"en_US", "zh_CN", "ja_JP"}) {
    SCOPED_TRACE(locale);
    BlocksSession s(locale);
    s.Open();
    for (int gold : {0, 7, 300, 99999, 123456, 999999, 2147483647}) {
      s.Ok("blocks-gold " + std::to_string(gold));
      s.Ok("wait 0.2");  // the button reads the profile ten times a second
      EXPECT_EQ(s.Get().gold, gold);
      ExpectClearOfTheCoin(s, gold);
    }
    EXPECT_EQ(s.finish(), 0);
  }
}

// The profile does not refuse a balance below zero; the widest such one still fits.
TEST(BlocksGoldButton, TheLowestBalanceAProfileCanHoldFitsToo) {
  std::string dir;
  {
    BlocksSession first;
    first.app().keepDataDir();
    dir = first.app().dataDir();
    first.Ok("setkv User_Gold int -2147483648");
    EXPECT_EQ(first.finish(), 0);
  }
  BlocksSession s("en_US", dir);
  s.Open();
  const int gold = s.Get().gold;
  EXPECT_LT(gold, -999999);
  ExpectClearOfTheCoin(s, gold);
  EXPECT_EQ(s.finish(), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
