// A game that was left lets go of its pictures, and a later visit reads them again: the screen
// then looks exactly as on the first visit.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "driver_session.h"

namespace {

using tessera_test::DriverSession;

std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int pictures(DriverSession& app) { return app.ok("pictures")["pictures"].GetInt(); }

TEST(PicturesRelease, LeavingAGameLetsItsPicturesGoAndComingBackShowsTheSameScreen) {
  DriverSession app({"--seed", "7"});
  const std::string first = app.dataDir() + "/first.png", again = app.dataDir() + "/again.png";
  app.ok("wait 1");
  const int onMenu = pictures(app);

  for (const char* open : {"starlink-pass 1 2", "hex-pass 1 2", "sudoku-level 2 0 1", "blocks-open"}) {
    SCOPED_TRACE(open);
    app.ok(open);
    app.ok("wait 1");
    const int inGame = pictures(app);
    EXPECT_GT(inGame, onMenu);
    app.ok("menu");
    app.ok("wait 1");
    // Back to what the menu holds; nothing of the game is left behind.
    EXPECT_LE(pictures(app), onMenu + 2);
  }

  app.ok("starlink-pass 1 2");
  app.ok("wait 1");
  app.ok("shot " + first);
  app.ok("menu");
  app.ok("hex-pass 1 2");
  app.ok("wait 1");
  app.ok("menu");
  app.ok("wait 1");
  app.ok("starlink-pass 1 2");
  app.ok("wait 1");
  app.ok("shot " + again);
  const std::string a = bytesOf(first), b = bytesOf(again);
  ASSERT_GT(a.size(), 1000u);
  EXPECT_TRUE(a == b) << "the star link pass looks different on the second visit";
  EXPECT_EQ(app.finish(), 0);
}

}  // namespace
