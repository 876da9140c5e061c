// A Sudoku pack from the server to the level list: the first check of the day finds the
// announcement, the next opening of the list downloads and installs the pack, and the list then
// holds the new levels; the next day the installed version is what the check compares with.
#include "packs_session.h"
#include "sudoku_list_session.h"

using namespace packstest;
using sudokulist::OpenListFromMenu;
using sudokutest::SessionSetup;
using sudokutest::SudokuSession;

namespace {

TEST(PacksSudoku, AnnouncedThenDownloadedThenItsLevelsAreInTheListAndTheNextDayAsksWithTheInstalledVersion) {
  PackService service;
  ASSERT_TRUE(service.up()) << "tessera-server did not start";
  // Three new beginner levels (copies of built-in ones: they pass the same checks).
  const std::filesystem::path levels = service.scratch() / "levels";
  for (int i = 1; i <= 3; ++i)
    for (const char* prefix : {"", "a"})
      WriteText(levels / ("json_g9/" + std::string(prefix) + "9_0_" + std::to_string(110 + i) + ".json"),
                sudokutest::ReadLevelText("json_g9/" + std::string(prefix) + "9_0_" + std::to_string(i) + ".json"));
  ASSERT_TRUE(BuildPack("shudu_update", "2.0", levels, service.content()));

  sudokulist::DataDir dir;
  SessionSetup setup;
  setup.extraArgs = service.appArgs(kDay1);
  {
    SudokuSession s(setup, dir.path());
    OpenListFromMenu(s, 2);
    ASSERT_TRUE(WaitForKv(s, "shudu_update_updateflag", 1)) << "the first check of the day finds version 2.0";
    EXPECT_EQ(KvInt(s, "shudu_updateupdatetime"), 0);
    EXPECT_FALSE(s.Exists("Level_111"));

    sudokulist::Tap(s, "Back");
    s.Ok("wait 2");
    OpenListFromMenu(s, 2);
    ASSERT_TRUE(WaitForKv(s, "shudu_update_updateGetData", 1)) << "the next opening downloads and installs";
    EXPECT_EQ(KvInt(s, "shudu_update_updateflag"), 0);

    sudokulist::Tap(s, "Back");
    s.Ok("wait 2");
    OpenListFromMenu(s, 2);
    EXPECT_TRUE(s.Ok("sudoku-level 2 0 113")["ok"].GetBool()) << "the new levels are in the list";
    EXPECT_FALSE(s.Send("sudoku-level 2 0 114")["ok"].GetBool()) << "and no more than the pack holds";
  }

  // The next day: the server still announces 2.0, which is what is installed: nothing to fetch.
  setup.extraArgs = service.appArgs(kDay1 + kDay);
  SudokuSession s(setup, dir.path());
  OpenListFromMenu(s, 2);
  ASSERT_TRUE(WaitForKv(s, "shudu_updateupdatetime", DateStamp(kDay1 + kDay)));
  EXPECT_EQ(KvInt(s, "shudu_update_updateflag"), 0) << "the installed version is not announced again";
  EXPECT_EQ(KvInt(s, "shudu_update_updateGetData"), 1);
  EXPECT_EQ(s.finish(), 0);
}

// A newer pack that fails to install leaves the installed one in use: its levels stay in the list
// at every later start, until a pack has replaced them whole.
TEST(PacksSudoku, ANewerPackThatFailsKeepsTheInstalledLevelsPlayable) {
  PackService service;
  ASSERT_TRUE(service.up()) << "tessera-server did not start";
  const std::filesystem::path levels = service.scratch() / "levels";
  for (int i = 1; i <= 3; ++i)
    for (const char* prefix : {"", "a"})
      WriteText(levels / ("json_g9/" + std::string(prefix) + "9_0_" + std::to_string(110 + i) + ".json"),
                sudokutest::ReadLevelText("json_g9/" + std::string(prefix) + "9_0_" + std::to_string(i) + ".json"));
  ASSERT_TRUE(BuildPack("shudu_update", "2.0", levels, service.content()));

  sudokulist::DataDir dir;
  SessionSetup setup;
  setup.extraArgs = service.appArgs(kDay1);
  {
    SudokuSession s(setup, dir.path());
    OpenListFromMenu(s, 2);
    ASSERT_TRUE(WaitForKv(s, "shudu_update_updateflag", 1));
    sudokulist::Tap(s, "Back");
    s.Ok("wait 2");
    OpenListFromMenu(s, 2);
    ASSERT_TRUE(WaitForKv(s, "shudu_update_updateGetData", 1));
  }

  // The next day the server announces 3.0, but its pack is damaged on the way.
  ASSERT_TRUE(BuildPack("shudu_update", "3.0", levels, service.content()));
  for (const auto& entry : std::filesystem::directory_iterator(service.content() / "kvl" / "shudu_update"))
    if (entry.path().extension() == ".zip") WriteText(entry.path(), "not a zip at all");
  setup.extraArgs = service.appArgs(kDay1 + kDay);
  {
    SudokuSession s(setup, dir.path());
    OpenListFromMenu(s, 2);
    ASSERT_TRUE(WaitForKv(s, "shudu_update_updateflag", 1)) << "version 3.0 is announced";
    sudokulist::Tap(s, "Back");
    s.Ok("wait 2");
    OpenListFromMenu(s, 2);
    ASSERT_TRUE(WaitForKv(s, "shudu_update_retryfailures", 1)) << "the download fails";
    EXPECT_EQ(KvInt(s, "shudu_update_updateGetData"), 1);
  }

  setup.extraArgs = service.appArgs(kDay1 + kDay + 600);
  SudokuSession s(setup, dir.path());
  OpenListFromMenu(s, 2);
  EXPECT_TRUE(s.Ok("sudoku-level 2 0 113")["ok"].GetBool()) << "the installed levels stay playable";
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace
