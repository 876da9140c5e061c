// A script driving a real window (on a private Xvfb display): a stop request (SIGTERM) or a
// display that goes away ends the run at once, with a message and a non-zero status, whether the
// app is running frames or waiting for the next command.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "window_session.h"

namespace {

using windowtest::PrivateDisplay;
using windowtest::WindowApp;
using windowtest::onPath;

enum class Stop { kSigterm, kDisplayGone };
struct Case {
  Stop stop;
  bool duringFrames;  // in a long "frames" command, or waiting for the next command
  const char* message;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.message << (c.duringFrames ? " during frames" : " while waiting"); }

class WindowScript : public ::testing::TestWithParam<Case> {};

TEST_P(WindowScript, AStopRequestOrALostDisplayEndsTheRunWithAMessage) {
  if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/deps.sh installs it)";
  const Case& c = GetParam();
  PrivateDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  WindowApp app(display.name());
  app.send("frames 2");
  ASSERT_EQ(app.answer(), "{\"ok\":true}") << app.errors();
  if (c.duringFrames) {
    app.send("frames 100000");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  if (c.stop == Stop::kSigterm) kill(app.pid(), SIGTERM);
  else display.stop();
  const int status = app.end(15000);
  EXPECT_NE(status, -1) << "still running (or spinning) long after the stop";
  EXPECT_NE(status, 0);
  EXPECT_LT(status, 128) << "ended by itself, not by the signal";
  EXPECT_NE(app.errors().find(c.message), std::string::npos) << app.errors();
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowScript,
                         ::testing::Values(Case{Stop::kSigterm, false, "stopped by SIGTERM"},
                                           Case{Stop::kSigterm, true, "stopped by SIGTERM"},
                                           Case{Stop::kDisplayGone, false, "display went away"},
                                           Case{Stop::kDisplayGone, true, "display went away"}),
                         [](const auto& info) {
                           return std::string(info.param.stop == Stop::kSigterm ? "Sigterm" : "DisplayGone") +
                                  (info.param.duringFrames ? "DuringFrames" : "WhileWaiting");
                         });

}  // namespace
