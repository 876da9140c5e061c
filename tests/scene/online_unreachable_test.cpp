// An install whose service is not there (the packaged service is installed, never enabled): the
// app tries quietly, backs off, and logs the unreachable server once, not at every start and
// every visit of a screen that checks for level packs.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "driver_session.h"
#include "packs_session.h"
#include "tests/net/local_servers.h"

namespace {

// The warning and error lines of the app's log that name the address.
std::vector<std::string> WarningsAbout(const std::string& log, const std::string& address) {
  std::vector<std::string> out;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);)
    if ((line.rfind("W/", 0) == 0 || line.rfind("E/", 0) == 0) && line.find(address) != std::string::npos)
      out.push_back(line);
  return out;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::ostringstream s;
  for (const auto& l : lines) s << l << "\n";
  return s.str();
}

// Opens the hex level selection, which checks for its pack, and lets the worker answer (it runs in
// real time); the retry count of the pack afterwards.
int VisitHexLevels(tessera_test::DriverSession& s) {
  s.ok("hex-levels");
  for (int i = 0; i < 25; ++i) {
    s.ok("frames 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return s.kvInt("hex_update_retryfailures", 0);
}

TEST(OnlineUnreachable, TheAppTriesQuietlyBacksOffAndLogsOnce) {
  const std::string address = "127.0.0.1:" + std::to_string(nettest::freeTcpPort());
  nettest::TempDir config, data;
  config.write("settings.json", "{\"share_server\": \"http://" + address + "\", \"ads_server\": \"http://" + address +
                                    "\", \"level_server\": \"http://" + address + "/\", \"region_server\": \"http://" +
                                    address + "\"}");
  const std::string log = data.path() + "/tessera.log";
  auto start = [&](int64_t epoch) {
    return std::make_unique<tessera_test::DriverSession>(
        std::vector<std::string>{"--settings", config.path() + "/settings.json", "--time", std::to_string(epoch)},
        data.path());
  };

  {
    auto s = start(packstest::kDay1);
    for (int i = 0; i < 100 && VisitHexLevels(*s) != 1; ++i) {
    }
    ASSERT_EQ(s->kvInt("hex_update_retryfailures", 0), 1) << "the first visit tried";
    EXPECT_EQ(VisitHexLevels(*s), 1) << "the next visits wait";
    EXPECT_EQ(VisitHexLevels(*s), 1);
    EXPECT_EQ(s->finish(), 0);
  }
  const auto first = WarningsAbout(log, address);
  EXPECT_EQ(first.size(), 1u) << Joined(first);

  // A minute later the app starts again: the pack still waits, and the server is not logged again.
  {
    auto s = start(packstest::kDay1 + 60);
    EXPECT_EQ(VisitHexLevels(*s), 1);
    EXPECT_EQ(s->finish(), 0);
  }
  // Past the wait, the next visit tries again, as quietly.
  {
    auto s = start(packstest::kDay1 + 60 + 300);
    int failures = 0;
    for (int i = 0; i < 100 && (failures = VisitHexLevels(*s)) != 2; ++i) {
    }
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(s->finish(), 0);
  }
  const auto all = WarningsAbout(log, address);
  EXPECT_EQ(all.size(), 1u) << Joined(all);
}

}  // namespace
