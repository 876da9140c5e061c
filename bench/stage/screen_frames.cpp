// What a frame of every real screen costs, headless: the canvas drawn whole, and redrawn after
// one small change (the clock of a game, the video button of the menu, else the smallest node on
// screen, fading by one step: the kind of change an idle screen makes). Each screen is opened through the driver as
// the scene tests open it, then measured by the driver's `drawcost`.
// Run: build/bench/stage/bench_stage_screen_frames [RUNS]
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "sudoku_list_session.h"

namespace {

using namespace sudokulist;

struct Screen {
  std::string name;
  std::function<void(SudokuSession&)> open;
  const char* waitFor = nullptr;  // a node that is there once the screen is
  const char* changes = nullptr;  // the node that changes while the screen is idle, if any
};

void Settle(SudokuSession& s, const char* name) {
  for (int i = 0; name && i < 300 && !s.Exists(name); ++i) s.Ok("frames 1");
  // Entrance animations (a dialog's drop and bounce) are over.
  s.Ok("wait 1.5");
}

void OpenPause(SudokuSession& s) {
  s.OpenLevel(2, 0, 1);
  s.TapButton(201);
}

void SolveFourByFour(SudokuSession& s, int level) {
  s.OpenLevel(0, 0, level);
  s.SolveWith(sudokutest::LevelAnswer(0, 0, level));
  s.Ok("frames 1");
}

std::vector<Screen> Screens() {
  std::vector<Screen> all = {
      {"start menu", [](SudokuSession&) {}, "StartLayer", "VideoBtn"},
      {"size chooser", [](SudokuSession& s) { s.TapPicture("MoreGameStartScene/Sudoku.png"); }, "SelectItemLayer"},
      {"level list 9x9", [](SudokuSession& s) { OpenListFromMenu(s, 2); }, "SelectHurdleLayer"},
  };
  const char* modes[] = {"4x4", "6x6", "9x9", "9x9 X", "9x9 P"};
  for (int m = 0; m < 5; ++m)
    all.push_back({std::string("game ") + modes[m], [m](SudokuSession& s) { s.OpenLevel(m, 0, 1); }, nullptr, "clock"});
  all.push_back({"pause dialog", OpenPause, "PauseLayer"});
  all.push_back({"replay question",
                 [](SudokuSession& s) {
                   OpenPause(s);
                   s.Ok("wait 0.6");
                   Tap(s, "Replay");
                 },
                 "ConfirmLayer"});
  all.push_back({"tool tip dialog",
                 [](SudokuSession& s) {
                   s.OpenLevel(2, 0, 1);
                   for (int x = 0; x < 9; ++x)
                     for (int y = 0; y < 9; ++y)
                       if (s.Cell(x, y).kind == "player") {
                         s.TapCell(x, y);
                         s.TapButton(12);
                         return;
                       }
                 },
                 "TipLayer"});
  all.push_back({"solved dialog", [](SudokuSession& s) { SolveFourByFour(s, 1); }, "SuccessLayerName"});
  all.push_back({"all solved dialog", [](SudokuSession& s) { SolveFourByFour(s, 60); }, "CleanLayer"});
  all.push_back({"tasks dialog",
                 [](SudokuSession& s) {
                   OpenListFromMenu(s, 2);
                   Tap(s, "TaskBtn");
                 },
                 "TaskLayer"});
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string runs = argc > 1 ? argv[1] : "200";
  printf("%-20s %12s %12s %12s  %s\n", "screen", "whole (ms)", "small (ms)", "idle (ms)", "small change");
  for (const Screen& screen : Screens()) {
    SessionSetup setup;
    // The tool tip dialog is the first-use explanation of a tool.
    if (screen.name == "tool tip dialog") setup.tipsSeen = false;
    SudokuSession s(setup);
    screen.open(s);
    Settle(s, screen.waitFor);
    rapidjson::Document cost = s.Ok("drawcost " + runs + (screen.changes ? std::string(" ") + screen.changes : ""));
    if (!cost.HasMember("whole_ms")) {
      printf("%-20s could not be measured\n", screen.name.c_str());
      continue;
    }
    printf("%-20s %12.3f %12.3f %12.4f  %s (%lld px)\n", screen.name.c_str(), cost["whole_ms"].GetDouble(),
           cost["small_ms"].GetDouble(), cost["idle_ms"].GetDouble(), cost["node"].GetString(),
           (long long)cost["area"].GetInt64());
    s.finish();
  }
  return 0;
}
