// The online-parameter worker at the app's quit while the time server trickles its answer: once the
// socket library is aborted, as the app does at quit, the worker lets the exchange go and is joined
// at once, though no time-out of its own would end it within the hour the test allows it. The
// abort cannot be undone, so the test has this program to itself.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>

#include "framework/my_user_helper.h"
#include "framework/online/kvl_common_param_get.h"
#include "net/swl_socket.h"
#include "platform/settings.h"
#include "platform/testing/testing_host.h"
#include "tests/framework/profile_fixture.h"
#include "tests/net/local_servers.h"

namespace {

using namespace ns_common;

class ParamWorkerQuit : public ProfileDirTest {};

TEST_F(ParamWorkerQuit, TheWorkerIsJoinedAtOnceWhileTheTimeServerTrickles) {
  std::atomic<bool> asked{false}, cut{false};
  std::optional<nettest::TcpPeer> trickle;
  trickle.emplace([&](int fd, nettest::TcpPeer& p) {
    char request[64];
    if (::recv(fd, request, sizeof request, 0) <= 0) return;
    asked = true;
    const unsigned char length[4] = {0x00, 0x01, 0x01, 0x00};  // accepted, the same either byte order
    nettest::TcpPeer::writeAll(fd, std::string(reinterpret_cast<const char*>(length), 4));
    while (p.pause(200)) {
      if (::send(fd, "v", 1, MSG_NOSIGNAL) != 1) {
        cut = true;
        return;
      }
    }
  });
  platform::Settings s = platform::settings();
  s.timeServer = "127.0.0.1";
  s.timePort = trickle->port();
  s.rankingDeadlineMs = 3600000;
  s.shareServer = s.adsServer = "http://127.0.0.1:" + std::to_string(nettest::freeTcpPort());
  platform::setSettings(s);
  platform::TestingHost::instance().install();
  MyUserHelper::getInstance()->setCheckShareConfigTime(0);

  auto* w = KvlCommonParamGet::getInstance();
  KvlCommonParamGet::Rhythm r;
  r.cycleMs = 10;
  r.timeAttempts = 3;
  r.spreadSteps = 0;
  r.autoPasses = true;  // as in a window: the first pass starts at once
  w->setRhythm(r);
  w->init();
  for (int i = 0; i < 500 && !asked.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(asked.load()) << "the worker asked the time server";
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the reply is under way
  EXPECT_FALSE(cut.load());

  SWL_AbortAll();
  auto joined = std::async(std::launch::async, [] { KvlCommonParamGet::destroy(); });
  // A generous bound for a loaded machine; without the abort the worker would wait the hour.
  const bool ended = joined.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  if (!ended) trickle.reset();  // let a failing run end too
  EXPECT_TRUE(ended) << "the worker still waits on the time server";
  joined.wait();
  for (int i = 0; i < 500 && !cut.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(cut.load()) << "the exchange was closed";
  platform::TestingHost::instance().uninstall();
}

}  // namespace
