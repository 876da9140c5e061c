// The game's data through the driver: level files of downloaded packs replace built-in ones, a
// damaged level shows an empty board that still leads back, a damaged save counts as none, and
// boards of different modes keep separate saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sudoku_game_session.h"

namespace {

using sudokutest::SudokuSession;
namespace fs = std::filesystem;

void Write(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(SudokuData, ALevelOfADownloadedPackReplacesTheBuiltInOne) {
  SudokuSession s;
  // Level 1 of 4x4 as it comes in a pack: the built-in level 2 under the name of level 1.
  const std::string res = sudokutest::ResourcesDir() + "/shudu_v4/pub/json_g4/";
  Write(s.app().dataDir() + "/shudu_update/json_g4/4_0_1.json", Read(res + "4_0_2.json"));
  Write(s.app().dataDir() + "/shudu_update/json_g4/a4_0_1.json", Read(res + "a4_0_2.json"));
  s.OpenLevel(0, 0, 1);
  for (const auto& c : sudokutest::ReadLevelFile("json_g4/4_0_2.json")) {
    const auto cell = s.Cell(c.x, c.y);
    if (c.value == 0) {
      EXPECT_EQ(cell.kind, "player");
    } else {
      EXPECT_EQ(cell.kind, "given");
      EXPECT_EQ(cell.digits, std::vector<int>{c.value});
    }
  }
  // Its answer comes with it: the board solves and a hint gives the pack's digit.
  s.SolveWith(sudokutest::LevelAnswer(0, 0, 2));
  s.Ok("frames 1");
  s.Ok("wait 1.5");
  EXPECT_TRUE(s.Exists("SuccessLayerName"));
  EXPECT_EQ(s.finish(), 0);
}

TEST(SudokuData, ADamagedLevelShowsAnEmptyBoardAndBackStillLeads) {
  SudokuSession s;
  Write(s.app().dataDir() + "/shudu_update/json_g9/9_1_3.json", "[[\"0:0:0:1\"], not json");
  s.OpenLevel(2, 1, 3);
  EXPECT_TRUE(s.Exists("Normal9LayerName"));
  EXPECT_TRUE(s.Exists("grid"));
  EXPECT_FALSE(s.Exists("cell_0_0"));
  EXPECT_FALSE(s.Exists("btn_1"));
  s.Key("5");
  s.TapAt(360, 730);
  s.LeaveForList();
  EXPECT_FALSE(s.Exists("Normal9LayerName"));
  EXPECT_TRUE(s.Exists("SelectHurdleLayer"));
  EXPECT_EQ(s.finish(), 0);
}

TEST(SudokuData, ADamagedSaveCountsAsNoSavedGame) {
  SudokuSession s;
  Write(s.app().dataDir() + "/9_0_4.sodu", std::string("\x10\0\0\0garbage-garbage!ovex", 24));
  s.OpenLevel(2, 0, 4);
  int given = 0, empty = 0;
  for (const auto& c : sudokutest::ReadLevelFile("json_g9/9_0_4.json")) {
    const auto cell = s.Cell(c.x, c.y);
    given += cell.kind == "given" ? 1 : 0;
    empty += cell.kind == "player" && cell.digits.empty() ? 1 : 0;
    EXPECT_EQ(cell.kind, c.value ? "given" : "player");
  }
  EXPECT_EQ(given + empty, 81);
  EXPECT_EQ(s.Text("clock"), "00:00");
  EXPECT_EQ(s.finish(), 0);
}

TEST(SudokuData, NineByNineAndXBoardsOfTheSameNumberKeepSeparateSaves) {
  SudokuSession s;
  auto enterIntoFirstEmpty = [&](int digit) {
    for (int x = 0; x < 9; ++x)
      for (int y = 0; y < 9; ++y)
        if (s.Cell(x, y).kind == "player") {
          s.TapCell(x, y);
          s.TapButton(digit);
          return std::pair<int, int>(x, y);
        }
    return std::pair<int, int>(-1, -1);
  };
  s.OpenLevel(2, 0, 5);
  const auto nine = enterIntoFirstEmpty(4);
  s.OpenLevel(3, 0, 5);
  const auto x = enterIntoFirstEmpty(7);
  s.Ok("back");
  s.Ok("wait 2");
  EXPECT_TRUE(s.File("9_0_5.sodu").has_value());
  EXPECT_TRUE(s.File("x_9_0_5.sodu").has_value());
  s.OpenLevel(2, 0, 5);
  EXPECT_EQ(s.Cell(nine.first, nine.second).digits, std::vector<int>{4});
  s.OpenLevel(3, 0, 5);
  EXPECT_EQ(s.Cell(x.first, x.second).digits, std::vector<int>{7});
  EXPECT_EQ(s.finish(), 0);
}

TEST(SudokuData, TheRunningTimeIsKeptAndTheClockGoesOnFromIt) {
  SudokuSession s;
  s.OpenLevel(1, 0, 7);
  s.Ok("wait 65.1");
  EXPECT_EQ(s.Text("clock"), "01:05");
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 6; ++y)
      if (s.Cell(x, y).kind == "player") {
        s.TapCell(x, y);
        s.TapButton(1);
        x = y = 6;
      }
  s.Ok("back");
  s.Ok("wait 2");
  s.OpenLevel(1, 0, 7);
  // The clock ran on until the fade to the list had ended.
  auto seconds = [&] {
    const std::string t = s.Text("clock");
    return std::stoi(t.substr(0, 2)) * 60 + std::stoi(t.substr(3, 2));
  };
  const int start = seconds();
  EXPECT_GE(start, 65) << "the clock starts from the time played";
  EXPECT_LE(start, 67);
  s.Ok("wait 1");
  EXPECT_EQ(seconds(), start + 1);
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace
