// The game-over screens of the block puzzle and click plus one against the real ranking service:
// the device registers, the best score goes in, and the share of players beaten is shown.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "blocks_session.h"
#include "plusone_session.h"
#include "../services/frame_client.h"
#include "../services/local_processes.h"

namespace {

using namespace std::chrono_literals;

// Other players' scores under a ranking key, sent straight to the service.
void seedPlayers(int port, const std::string& key, std::initializer_list<int> values) {
  int n = 0;
  for (int v : values) {
    const std::string device = key + std::to_string(n);
    testsvc::FrameClient reg(port);
    ASSERT_TRUE(reg.sendFrame(testsvc::request(1, testsvc::Body().i32(30).text(device, 48).bytes)));
    auto id = reg.readFrame();
    ASSERT_TRUE(id && id->size() == 16);
    testsvc::FrameClient put(port);
    ASSERT_TRUE(put.sendFrame(testsvc::request(
        3, testsvc::Body().prefix(30, device, testsvc::i32At(*id, 12)).i32(v).text(key, 16).byte('1').byte(0).byte(0).byte(0).bytes)));
    ASSERT_TRUE(put.readFrame());
    ++n;
  }
}

// A data folder whose settings point the game at the local service.
std::string dataDirFor(int port) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "tessera-rank-XXXXXX").string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back(0);
  if (!mkdtemp(buf.data())) return "";
  std::ofstream(std::string(buf.data()) + "/settings.json")
      << "{\"ranking_server\": \"127.0.0.1\", \"ranking_port\": " << port << "}";
  return buf.data();
}

// Runs frames, in real time too, until the condition holds or twenty seconds passed (a limit for
// a loaded machine running sanitizer builds; the answer usually comes within a few frames).
template <typename F>
bool eventually(F condition, tessera_test::DriverSession& app) {
  for (int i = 0; i < 1000; ++i) {
    if (condition()) return true;
    app.send("frames 1");
    std::this_thread::sleep_for(20ms);
  }
  return condition();
}

TEST(RankingsGameOver, BlockPuzzleShowsTheShareOfPlayersBeaten) {
  testsvc::LocalServer service;
  ASSERT_GT(service.rankPort(), 0);
  seedPlayers(service.rankPort(), "30_3_0_rank", {100, 200, 400});
  const std::string dir = dataDirFor(service.rankPort());
  {
    blockstest::BlocksSession s("en_US", dir);
    ASSERT_TRUE(eventually([&] { return s.Ok("kv GameFlag")["value"].IsInt() && s.Ok("kv GameFlag")["value"].GetInt() > 0; },
                           s.app()))
        << "the device registers at start-up";
    s.OpenWith(250, 250, "35,35,0",
               blockstest::Cells({"#.#.#.#.#.", ".#.#.#.#.#", "#.#.#.#.#.", ".#.#.#.#.#", "#.#.#.#.#.", ".#.#.#.#.#",
                      "#.#.#.#.#.", ".#.#.#.#.#", "#.#.#.#.#.", ".#.#.#.#.#"}));
    s.Ok("wait 3.5");
    ASSERT_TRUE(s.Exists("OverLayer"));
    // This game's 250 goes in as the best first, then is placed among 100, 200, 250, 400: two
    // beaten of four.
    EXPECT_TRUE(eventually([&] { return std::string(s.Find("OverBeaten")["text"].GetString()) != "---"; }, s.app()));
    EXPECT_STREQ(s.Find("OverBeaten")["text"].GetString(), "50");
    EXPECT_EQ(s.finish(), 0);
  }
  EXPECT_TRUE(std::filesystem::exists(dir + "/NetBestValue.db")) << "the accepted best is remembered";
  std::filesystem::remove_all(dir);
}

TEST(RankingsGameOver, ClickPlusOneShowsTheShareOfPlayersBeaten) {
  testsvc::LocalServer service;
  ASSERT_GT(service.rankPort(), 0);
  seedPlayers(service.rankPort(), "30_11_0_rank", {100, 900, 1000, 50});
  const std::string dir = dataDirFor(service.rankPort());
  {
    plusonetest::PlusOneSession s("en_US", dir);
    ASSERT_TRUE(eventually([&] { return s.kv("GameFlag") != "null" && s.kv("GameFlag") != "0"; }, s.app()));
    s.ok("setkv bestScoreADDONE int 500");
    s.ok("plusone-open");
    s.ok("wait 1.2");
    s.ok("plusone-result 500");
    EXPECT_TRUE(eventually([&] { return s.visible("txt_beat"); }, s.app()));
    // 500 among 50, 100, 500 (this player's best), 900, 1000: two beaten of five.
    EXPECT_EQ(s.text("txt_beat"), "You beat 40% of players");
    EXPECT_EQ(s.finish(), 0);
  }
  std::filesystem::remove_all(dir);
}

// The best value the app remembers as accepted by the service under a key of NetBestValue.db;
// -1 while it has none.
int rememberedBest(const std::string& dir, const std::string& key) {
  sqlite3* db = nullptr;
  int value = -1;
  if (sqlite3_open_v2((dir + "/NetBestValue.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT BestValue FROM NetBestValue WHERE HurdleKey=?", -1, &st, nullptr) ==
        SQLITE_OK) {
      sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return value;
}

TEST(RankingsGameOver, ClickPlusOneSendsItsScoreEvenWhenThePlayerLeavesAtTheEnd) {
  testsvc::LocalServer service;
  ASSERT_GT(service.rankPort(), 0);
  const std::string dir = dataDirFor(service.rankPort());
  {
    plusonetest::PlusOneSession s("en_US", dir);
    ASSERT_TRUE(eventually([&] { return s.kv("GameFlag") != "null" && s.kv("GameFlag") != "0"; }, s.app()));
    s.openBoard(plusonetest::QuietBoard(1), 700, 700);
    s.ok("setkv ClickMeAddOneResurgence bool false");  // the last life ends the game
    s.ok("tap " + std::to_string(plusonetest::CellX(0)) + " " + std::to_string(plusonetest::CellY(0)));
    s.ok("back");  // at once, long before the result screen would open
    s.ok("frames 2");
    ASSERT_FALSE(s.exists("ClickMeAddOneLayer"));
    EXPECT_TRUE(eventually([&] { return rememberedBest(dir, "11_0_rank") == 700; }, s.app()))
        << "the service accepted the game's best";
    EXPECT_FALSE(s.exists("N2048_OverScene"));
    EXPECT_EQ(s.finish(), 0);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
