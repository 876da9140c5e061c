// Named parameters and the server clock against the real local service, and replies of our own
// making that the service never sends.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <fstream>

#include "framework/online/online_param_value.h"
#include "platform/settings.h"
#include "tests/services/local_processes.h"

namespace {

using namespace ns_common;

// Each test gets its own local service, whose parameter file holds one entry for a package and a
// "*" entry that answers for other packages too.
class OnlineParamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GT(server.paramPort(), 0);
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // test sends its first request.
    std::ofstream(server.dataDir() / "parameters.json")
        << R"({"org.tessera.puzzle": {"AdrCommentSet2": "desktop=1.0.0=2", "long": "0123456789abcdef"},
              "*": {"shared": "for all"}})";
  }
  testsvc::LocalServer server;
};

TEST_F(OnlineParamTest, ValuesOfThePackageAndTheSharedEntry) {
  std::string out = "untouched";
  EXPECT_TRUE(GetOnlineParamValue3("org.tessera.puzzle", "AdrCommentSet2", out, "127.0.0.1", server.paramPort()));
  EXPECT_EQ(out, "desktop=1.0.0=2");
  EXPECT_TRUE(GetOnlineParamValue3("other.app", "shared", out, "127.0.0.1", server.paramPort()));
  EXPECT_EQ(out, "for all");
  out = "untouched";
  EXPECT_FALSE(GetOnlineParamValue3("org.tessera.puzzle", "absent", out, "127.0.0.1", server.paramPort()));
  // The parameter "long" exists in the file, so this look-up can fail only because of the port.
  // The text set above must survive both failures.
  EXPECT_FALSE(GetOnlineParamValue3("org.tessera.puzzle", "long", out, "127.0.0.1", testsvc::freePort()));
  EXPECT_EQ(out, "untouched");
}

TEST_F(OnlineParamTest, TheAppsOwnLookUpUsesTheSettingsAndTheCallersBuffer) {
  platform::Settings s = platform::settings();
  s.paramServer = "127.0.0.1";
  s.paramPort = server.paramPort();
  platform::setSettings(s);
  // Without a host the package name is empty: only the shared entry answers.
  char buffer[5];
  // Filling the buffer first proves that the call writes the closing NUL itself. Five bytes hold
  // four characters and the NUL, so "for all" is cut to "for " and still counts as found.
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_TRUE(GetOnlineParamValue("shared", buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "for ");
  char tiny[1] = {'x'};
  EXPECT_TRUE(GetOnlineParamValue("shared", tiny, 1));
  EXPECT_EQ(tiny[0], '\0');
  // With size 0 there is no room even for the NUL, so the call must report failure.
  EXPECT_FALSE(GetOnlineParamValue("shared", tiny, 0));
}

TEST_F(OnlineParamTest, TheServerClockArrivesAsNineFields) {
  const std::time_t now = std::time(nullptr);
  auto record = FetchServerTime("127.0.0.1", server.timePort());
  ASSERT_TRUE(record);
  std::tm local{};
  localtime_r(&now, &local);
  // The record carries the full year and a month from 1, while std::tm counts years from 1900 and
  // months from 0.
  EXPECT_EQ(record->year, local.tm_year + 1900);
  EXPECT_EQ(record->month, local.tm_mon + 1);
  EXPECT_GE(record->day, 1);
  EXPECT_FALSE(FetchServerTime("127.0.0.1", testsvc::freePort()));
}

TEST(ParamWire, RepliesAreReadWithinTheBytesReceived) {
  // A value without its closing NUL ends where the reply ends.
  std::vector<uint8_t> reply = {0, 1, 0x01, 0x10, 'a', 'b', 'c'};
  // The value starts after four header bytes, at index 4. The NUL inserted at index 5 below then
  // ends it after "a", and the bytes behind it are ignored.
  EXPECT_EQ(paramwire::parameterValue(reply), "abc");
  reply.insert(reply.begin() + 5, 0);
  EXPECT_EQ(paramwire::parameterValue(reply), "a");
  EXPECT_FALSE(paramwire::parameterValue({0, 1, 0x02, 0x10, 'a'}));  // "no such parameter"
  // Three bytes are less than the header, so there is no value to read, not even an empty one.
  EXPECT_FALSE(paramwire::parameterValue({0, 1, 0x01}));
  EXPECT_FALSE(paramwire::timeValue(std::vector<uint8_t>(39, 0)));
}

// Both texts are longer than their fields and must be cut. The package text ends at index 66 with
// its NUL at 67; the parameter name ends at 194 with its NUL at 195, the last byte of the request.
TEST(ParamWire, RequestTextsKeepTheirNulInsideTheirFields) {
  const auto p = paramwire::parameterRequest(std::string(100, 'p'), std::string(300, 'n'));
  ASSERT_EQ(p.size(), 196u);
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[1], 1);
  EXPECT_EQ(p[2], 1);
  EXPECT_EQ(p[3], 0);
  EXPECT_EQ(p[66], 'p');
  EXPECT_EQ(p[67], 0);
  EXPECT_EQ(p[194], 'n');
  EXPECT_EQ(p[195], 0);
}

}  // namespace
