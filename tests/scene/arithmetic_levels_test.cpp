// The quick-arithmetic level screen through the driver: the first run's defaults, the grade and
// best-time badges from the store, the grade ladder and the back key, and the way in from the
// start menu and on to a game.
#include <gtest/gtest.h>

#include <string>

#include "arithmetic_session.h"

namespace {

using arithtest::ArithSession;

TEST(ArithmeticLevels, FirstRunWritesTheDefaultsAndShowsKindergartenWithoutBadges) {
  ArithSession s;
  // In from the start menu's quick-math button, as the player comes.
  ASSERT_TRUE(s.Ok("find MenuTagline")["found"].IsObject());
  rapidjson::Document tree = s.Ok("tree");
  // The menu's buttons carry their pictures; find the quick-math one and tap it.
  std::function<const rapidjson::Value*(const rapidjson::Value&)> findPicture =
      [&](const rapidjson::Value& n) -> const rapidjson::Value* {
    if (std::string(n["picture"].GetString()) == "MoreGameStartScene/susuan.png") return &n;
    for (const auto& c : n["children"].GetArray())
      if (const rapidjson::Value* f = findPicture(c)) return f;
    return nullptr;
  };
  const rapidjson::Value* button = findPicture(tree["tree"]);
  ASSERT_NE(button, nullptr);
  const auto& box = (*button)["box"];
  s.Ok("tap " + std::to_string(box[0].GetFloat() + box[2].GetFloat() / 2) + " " +
       std::to_string(box[1].GetFloat() + box[3].GetFloat() / 2));
  s.Ok("wait 1.1");
  ASSERT_TRUE(s.Exists("CSusuanLevelLayer"));

  EXPECT_EQ(s.Kv("SSMyUserHelperExist"), "true");
  for (const char* key : {"TagGrade", "TagIntegral", "Time24S", "Time24D", "Timeas1", "Timeas4", "Timemd2", "Timemd5"})
    EXPECT_EQ(s.Kv(key), "0") << key;
  EXPECT_EQ(s.Picture("gradePicture"), "susuan_typeselect/kindergarten.png");
  EXPECT_EQ(s.Text("gradeTotal"), "0");
  for (int mode = 1; mode <= 10; ++mode) EXPECT_FALSE(s.Visible("badge_" + std::to_string(mode))) << mode;
  EXPECT_EQ(s.finish(), 0);
}

TEST(ArithmeticLevels, StoredGradeTotalAndBestTimesShowAndTheLadderTakesTheFirstBack) {
  ArithSession s("en_US", {"SSMyUserHelperExist bool true", "TagIntegral int 230", "TagGrade int 2",
                           "Timeas1 int 75", "Time24D int 600"});
  s.Ok("arithmetic-levels");
  s.Ok("frames 2");
  EXPECT_EQ(s.Picture("gradePicture"), "susuan_typeselect/PStudent.png");
  EXPECT_EQ(s.Text("gradeTotal"), "230");
  EXPECT_TRUE(s.Visible("badge_1"));
  EXPECT_EQ(s.Text("badgeTime_1"), "1'15\"");
  EXPECT_EQ(s.Text("badgeTime_10"), "10'00\"");
  EXPECT_FALSE(s.Visible("badge_2"));

  ASSERT_TRUE(s.Tap("gradeButton"));
  s.Ok("frames 2");
  ASSERT_TRUE(s.Exists("CSusuanIntegralLayer"));
  // The ladder swallows touches: a mode button under it does nothing.
  ASSERT_TRUE(s.Tap("mode_5"));
  s.Ok("wait 1.1");
  EXPECT_TRUE(s.Exists("CSusuanLevelLayer"));
  s.Ok("back");
  s.Ok("frames 2");
  EXPECT_FALSE(s.Exists("CSusuanIntegralLayer"));
  EXPECT_TRUE(s.Exists("CSusuanLevelLayer")) << "the first back only closes the ladder";
  s.Ok("back");
  s.Ok("wait 1.1");
  EXPECT_FALSE(s.Exists("CSusuanLevelLayer"));
  EXPECT_TRUE(s.Exists("MenuTagline"));
  EXPECT_EQ(s.finish(), 0);
}

TEST(ArithmeticLevels, DamagedStoredValuesShowAsWhatTheyMean) {
  ArithSession s("en_US", {"SSMyUserHelperExist bool true", "TagIntegral int -500", "TagGrade int 42",
                           "Timeas1 int -75", "Time24S int -2147483648"});
  s.Ok("arithmetic-levels");
  s.Ok("frames 2");
  EXPECT_EQ(s.Picture("gradePicture"), "susuan_typeselect/professor.png");
  EXPECT_EQ(s.Text("gradeTotal"), "0");
  EXPECT_FALSE(s.Visible("badge_1")) << "a negative time is no record, not -1'-15\"";
  EXPECT_FALSE(s.Visible("badge_9"));
  EXPECT_EQ(s.finish(), 0);
}

// The result layer's bar after nine right hands of the 24 game, over a stored total.
void ExpectTheBarWithinItsFrame(const std::string& storedTotal, const std::string& totalAfter) {
  SCOPED_TRACE(storedTotal);
  ArithSession s("en_US", {"SSMyUserHelperExist bool true", "TagIntegral int " + storedTotal, "TagGrade int 0"});
  s.StartGame(9);
  for (int h = 1; h <= 9; ++h) s.Play24(true);
  ASSERT_TRUE(s.Exists("CSusuanGOverLayer"));
  s.Ok("wait 2.5");
  EXPECT_EQ(s.Kv("TagIntegral"), totalAfter);
  rapidjson::Document bar = s.Find("overBar");
  rapidjson::Document panel = s.Find("overPanel");
  ASSERT_TRUE(bar.IsObject() && panel.IsObject());
  // The bar grows to the right from its anchor at the frame's left end, and never past the panel.
  EXPECT_GE(bar["box"][0].GetFloat(), bar["x"].GetFloat() - 0.5f);
  EXPECT_GE(bar["box"][2].GetFloat(), 0.f);
  EXPECT_LE(bar["box"][2].GetFloat(), panel["box"][2].GetFloat());
  EXPECT_EQ(s.finish(), 0);
}

TEST(ArithmeticResult, ATotalNearTheTopOrBelowZeroKeepsTheBarInItsFrame) {
  ExpectTheBarWithinItsFrame("2147483640", "2147483647");
  ExpectTheBarWithinItsFrame("-500", "9");
}

TEST(ArithmeticLevels, ModeButtonsOpenTheirGameBehindTheStartPanel) {
  ArithSession s;
  s.Ok("arithmetic-levels");
  s.Ok("frames 2");
  ASSERT_TRUE(s.Tap("mode_7"));
  s.Ok("wait 1.1");
  EXPECT_EQ(s.StateInt("mode"), 7);
  ASSERT_TRUE(s.Exists("CSusuanGStartLayer"));
  EXPECT_EQ(s.State()["started"].GetBool(), false);
  // The start panel's return goes back to the level screen.
  ASSERT_TRUE(s.Tap("startReturn"));
  s.Ok("wait 1.1");
  ASSERT_TRUE(s.Exists("CSusuanLevelLayer"));
  ASSERT_TRUE(s.Tap("mode_10"));
  s.Ok("wait 1.1");
  EXPECT_EQ(s.StateInt("mode"), 10);
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace
