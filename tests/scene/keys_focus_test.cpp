// The keyboard's focus ring through build/tessera: on the menu it walks every button in reading
// order and Enter presses the one under it; over an open dialog only the dialog's buttons take
// it, and once the dialog is gone it comes back to the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "driver_session.h"

namespace {

using tessera_test::DriverSession;

bool ok(const rapidjson::Document& d) { return d.HasMember("ok") && d["ok"].IsBool() && d["ok"].GetBool(); }

void collect(const rapidjson::Value& node, const std::function<bool(const rapidjson::Value&)>& want,
             std::vector<const rapidjson::Value*>& out) {
  if (want(node)) out.push_back(&node);
  if (node.HasMember("children"))
    for (auto& c : node["children"].GetArray()) collect(c, want, out);
}

bool insideOf(const rapidjson::Value& inner, const rapidjson::Value& outer) {
  const auto& a = inner["box"];
  const auto& b = outer["box"];
  const double ax = a[0].GetDouble(), ay = a[1].GetDouble(), aw = a[2].GetDouble(), ah = a[3].GetDouble();
  const double bx = b[0].GetDouble(), by = b[1].GetDouble(), bw = b[2].GetDouble(), bh = b[3].GetDouble();
  return ax > bx && ay > by && ax + aw < bx + bw && ay + ah < by + bh && bw < aw + 30 && bh < ah + 30;
}

// The picture of the button the ring surrounds; "" when the ring is hidden, "?" when it
// surrounds no button.
std::string focused(DriverSession& app) {
  auto tree = app.send("tree");
  std::vector<const rapidjson::Value*> rings, buttons;
  collect(tree["tree"], [](const rapidjson::Value& n) { return std::string(n["kind"].GetString()) == "FocusRing"; }, rings);
  if (rings.size() != 1) return "rings:" + std::to_string(rings.size());
  if (!(*rings[0])["visible"].GetBool()) return "";
  collect(tree["tree"], [](const rapidjson::Value& n) { return std::string(n["kind"].GetString()) == "Button"; }, buttons);
  for (auto* b : buttons)
    if (insideOf(*b, *rings[0])) return (*b)["picture"].GetString();
  return "?";
}

std::string keyAndLook(DriverSession& app, const std::string& key) {
  EXPECT_TRUE(ok(app.send("key " + key)));
  return focused(app);
}

bool exists(DriverSession& app, const std::string& name) {
  auto r = app.send("find " + name);
  return r["found"].IsObject() && r["found"]["visible"].GetBool();
}

TEST(KeysFocus, TheMenuIsWalkedInReadingOrderAndEnterPressesTheFocusedButton) {
  DriverSession app({"--locale", "en_US"});
  ASSERT_TRUE(ok(app.send("frames 30")));
  EXPECT_EQ(focused(app), "") << "no ring until a key asks for it";
  // Once round, until the first comes back (the video button comes and goes with its offer).
  std::vector<std::string> walked = {keyAndLook(app, "tab")};
  for (int i = 0; i < 12; ++i) {
    std::string next = keyAndLook(app, "tab");
    if (next == walked.front()) break;
    walked.push_back(next);
  }
  std::erase(walked, std::string("ico_video.png"));
  const std::vector<std::string> menu = {
      "StartScene/Share.png",           "StartScene/Feedback.png",
      "MoreGameStartScene/Sudoku.png",  "MoreGameStartScene/susuan.png",
      "MoreGameStartScene/Drag.png",    "MoreGameStartScene/shudu_LinePuzzle.png",
      "MoreGameStartScene/shudu_HexPuzzle.png", "MoreGameStartScene/shudu_NumberJoy.png"};
  EXPECT_EQ(walked, menu);
  // Now on the first again: backwards, forwards, wrapping both ways.
  EXPECT_EQ(keyAndLook(app, "up"), menu.back());
  EXPECT_EQ(keyAndLook(app, "left"), menu[6]);
  EXPECT_EQ(keyAndLook(app, "right"), menu[7]);
  EXPECT_EQ(keyAndLook(app, "down"), menu.front());

  // Sudoku's button opens the size chooser over the menu: the ring goes into it and stays there.
  while (focused(app) != "MoreGameStartScene/Sudoku.png") ASSERT_TRUE(ok(app.send("key tab")));
  ASSERT_FALSE(exists(app, "SelectItemLayer"));
  ASSERT_TRUE(ok(app.send("key enter")));
  ASSERT_TRUE(ok(app.send("frames 30")));
  ASSERT_TRUE(exists(app, "SelectItemLayer")) << "Enter pressed the Sudoku button";
  std::vector<std::string> inDialog;
  for (int i = 0; i < 8; ++i) inDialog.push_back(keyAndLook(app, "tab"));
  for (const auto& p : inDialog) {
    EXPECT_NE(p, "");
    EXPECT_NE(p, "?");
    EXPECT_EQ(std::find(menu.begin(), menu.end(), p), menu.end()) << p << ": a menu button behind the dialog";
  }
  // The dialog's buttons come round again: the walk stays within it.
  std::vector<std::string> distinct(inDialog.begin(), inDialog.end());
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  EXPECT_LT(distinct.size(), inDialog.size());

  // Escape closes the chooser; the ring comes back to the menu.
  ASSERT_TRUE(ok(app.send("back")));
  ASSERT_TRUE(ok(app.send("frames 30")));
  EXPECT_FALSE(exists(app, "SelectItemLayer"));
  const std::string after = focused(app);
  EXPECT_NE(std::find(menu.begin(), menu.end(), after), menu.end()) << after;
  EXPECT_EQ(app.finish(), 0);
}

}  // namespace
