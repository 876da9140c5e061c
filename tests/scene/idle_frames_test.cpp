// Every screen a player may leave open asks the frame loop for no display frame of its own once
// it has settled: its slow animations (the video button's pulse, the block puzzle's stars, the
// hex drift) step at their ambient rate and its per-frame updates only poll, so the web page's
// loop sleeps between them. A screen that starts an action every frame, or an update that
// redraws, would cost an idle page a share of a core (bench/web/web_bench.sh measures it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "driver_session.h"

namespace {

using tessera_test::DriverSession;

bool ok(const rapidjson::Document& d) { return d.HasMember("ok") && d["ok"].IsBool() && d["ok"].GetBool(); }

struct Screen {
  const char* name;
  std::vector<std::string> open;
  int wakeUps;  // at most, in two seconds
};

TEST(IdleFrames, NoSettledScreenWantsEveryDisplayFrame) {
  const std::vector<std::string> sudokuGuides = {"setkv sodu_guide_9 bool true", "setkv Shudu_Tip_0 int 1",
                                                 "setkv Shudu_Tip_1 int 1",      "setkv Shudu_Tip_2 int 1",
                                                 "setkv Shudu_Tip_3 int 1",      "setkv Shudu_Tip_4 int 1"};
  std::vector<std::string> sudoku = sudokuGuides;
  sudoku.push_back("sudoku-level 2 0 1");
  // The pulse steps 20 times a second, the stars 12 (and the board's own timers), the hex drift 15;
  // the clocks once a second. Every frame would be 120.
  const std::vector<Screen> screens = {
      {"start menu (pulsing video button)", {}, 42},
      {"Sudoku game", sudoku, 42},
      {"block puzzle (stars)", {"setkv stf_isGuide bool false", "blocks-open"}, 40},
      {"hex tangram pass", {"hex-pass 1 2"}, 32},
      {"star link pass", {"starlink-pass 1 2"}, 3},
      {"click plus one", {"setkv bestScoreADDONE int 5", "plusone-open"}, 42},
      {"quick math quiz", {"arithmetic-play 1", "frames 60", "tap 360 640"}, 3},
      {"24 game", {"arithmetic-play 9", "frames 60", "tap 360 640"}, 3},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    DriverSession app({"--time", "1790000000", "--seed", "1"});
    for (const std::string& line : s.open) ASSERT_TRUE(ok(app.send(line))) << line;
    ASSERT_TRUE(ok(app.send("frames 240")));
    // Two seconds as the web page's loop runs them: it sleeps what the screen says it may
    // (polling per-frame updates every 0.1 s), never less than a frame.
    int wakeUps = 0, frames = 0;
    std::string busy;
    while (frames < 120) {
      auto q = app.send("quiet 0.1");
      ASSERT_TRUE(ok(q));
      const double quiet = q["quiet_s"].IsNumber() ? q["quiet_s"].GetDouble() : 1.0;
      if (quiet == 0) busy = q["busy"].GetString();
      const int step = std::max(1, int(std::ceil(quiet * 60 - 1e-3)));
      ASSERT_TRUE(ok(app.send("frames " + std::to_string(step))));
      frames += step;
      ++wakeUps;
    }
    EXPECT_EQ(busy, "") << "something wants every frame";
    EXPECT_LE(wakeUps, s.wakeUps);
  }
}

TEST(IdleFrames, WhatWantsTheNextFrameIsNamed) {
  DriverSession app({"--time", "1790000000", "--seed", "1"});
  ASSERT_TRUE(ok(app.send("frames 30")));
  // A screen just opened: its first picture is still to be drawn.
  ASSERT_TRUE(ok(app.send("hex-pass 1 2")));
  ASSERT_TRUE(ok(app.send("frames 1")));
  auto q = app.send("quiet");
  ASSERT_TRUE(ok(q));
  EXPECT_EQ(q["quiet_s"].GetDouble(), 0.0);
  EXPECT_FALSE(std::string(q["busy"].GetString()).empty());
  // Without polls the hex pass's own per-frame update keeps every frame, and says whose it is.
  ASSERT_TRUE(ok(app.send("frames 240")));
  q = app.send("quiet");
  EXPECT_EQ(q["quiet_s"].GetDouble(), 0.0);
  EXPECT_NE(std::string(q["busy"].GetString()).find("per-frame update"), std::string::npos) << q["busy"].GetString();
  EXPECT_FALSE(ok(app.send("quiet -1")));
  EXPECT_FALSE(ok(app.send("quiet 0.1 2")));
}

}  // namespace
