/*
 * Loads JSON files over a base Settings value and checks what ends up in force and what gets
 * logged. A test writes its files into the fixture's fresh writable directory, calls
 * loadAppSettings, then reads the process-wide result through platform::settings(). The fixture
 * puts default settings and a new log file in place beforehand, so both come only from the test's
 * own loads. The return value concerns the file as a whole: a missing file or a refused single
 * value still gives true, text that is no JSON object gives false.
 */
#include "platform/settings.h"

#include <fstream>

#include "case_name.h"
#include "host_fixture.h"

namespace {

class SettingsTest : public HostTest {
 protected:
  // The stream is a temporary, so the text is flushed and the file closed before the path is
  // returned to a caller that loads it. Writing the same name again replaces the earlier content.
  std::string write(const std::string& name, const std::string& text) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
};

TEST_F(SettingsTest, WithoutAFileEveryValueHasItsDefault) {
  EXPECT_TRUE(platform::loadAppSettings());
  const auto& s = platform::settings();
  EXPECT_EQ(s.windowTitle, "Tessera");
  EXPECT_EQ(s.rankingPort, 6600);
  EXPECT_EQ(s.paramPort, 6500);
  EXPECT_EQ(s.timePort, 6701);
  EXPECT_FALSE(s.downloadLink.empty());
  EXPECT_GT(s.goldOffset, 0);
  EXPECT_GT(s.recordKeyByte, 0);
  EXPECT_TRUE(s.hostParams.empty());
}

TEST_F(SettingsTest, TheFileInTheWritableDirectoryOverridesOnlyTheKeysItHas) {
  write("settings.json", R"({"window_title":"Puzzles","channel":"google","ranking_port":7000,
                             "google_edition":true,"host_params":{"interadtimes":"3","shuduads":4}})");
  // With no path given, the loader looks for settings.json in the writable directory.
  EXPECT_TRUE(platform::loadAppSettings());
  const auto& s = platform::settings();
  EXPECT_EQ(s.windowTitle, "Puzzles");
  EXPECT_EQ(s.channel, "google");
  EXPECT_EQ(s.rankingPort, 7000);
  EXPECT_TRUE(s.googleEdition);
  EXPECT_EQ(s.hostParams.at("interadtimes"), "3");
  // Host parameters are held as strings, so the JSON number 4 must arrive as "4", just as the
  // quoted "3" does.
  EXPECT_EQ(s.hostParams.at("shuduads"), "4");
  EXPECT_EQ(s.packageName, platform::Settings{}.packageName);
}

TEST_F(SettingsTest, AnExplicitFileWinsOverTheOneInTheWritableDirectory) {
  write("settings.json", R"({"channel":"fromdir"})");
  const std::string other = write("other.json", R"({"channel":"explicit"})");
  EXPECT_TRUE(platform::loadAppSettings(other));
  EXPECT_EQ(platform::settings().channel, "explicit");
}

// One damaged file and the key the log must mention for it.
struct BadValueCase {
  const char* text;
  const char* key;
};

class SettingsBadValueTest : public SettingsTest, public ::testing::WithParamInterface<BadValueCase> {};

TEST_P(SettingsBadValueTest, AValueOfTheWrongTypeOrRangeKeepsTheDefaultAndNamesTheKey) {
  write("settings.json", GetParam().text);
  EXPECT_TRUE(platform::loadAppSettings());
  const auto& s = platform::settings();
  const platform::Settings d;
  // A row damages a single key, yet all four fields are compared, so one body serves every row and
  // also shows that the neighbours stay untouched.
  EXPECT_EQ(s.rankingPort, d.rankingPort);
  EXPECT_EQ(s.windowTitle, d.windowTitle);
  EXPECT_EQ(s.goldOffset, d.goldOffset);
  EXPECT_EQ(s.recordKeyByte, d.recordKeyByte);
  EXPECT_NE(logText().find(GetParam().key), std::string::npos) << logText();
}

// The numbers sit just outside their ranges or well past them: 70000 exceeds the largest port,
// 65535, and 256 exceeds the largest byte, 255. The quoted "6600" equals the default port, so
// there only the log shows the refusal. Two rows share ranking_port, so the index goes into the
// name as well; test names must be unique.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsBadValueTest,
                         ::testing::Values(BadValueCase{R"({"ranking_port":"6600"})", "ranking_port"},
                                           BadValueCase{R"({"ranking_port":70000})", "ranking_port"},
                                           BadValueCase{R"({"window_title":5})", "window_title"},
                                           BadValueCase{R"({"gold_offset":0})", "gold_offset"},
                                           BadValueCase{R"({"record_key_byte":256})", "record_key_byte"}),
                         [](const auto& info) { return caseName(info.index, info.param.key); });

TEST_F(SettingsTest, AFileThatIsNotAJsonObjectLeavesTheDefaultsInForce) {
  // In turn: valid JSON that is an array, an object cut off after its key, and text that is not
  // JSON.
  for (const char* text : {"[1,2]", "{\"channel\":", "channel=x"}) {
    write("settings.json", text);
    platform::Settings changed;
    // A channel that differs from the default is installed first, so the check passes only if the
    // failed load puts the defaults back instead of leaving the current settings alone.
    changed.channel = "stale";
    platform::setSettings(changed);
    EXPECT_FALSE(platform::loadAppSettings()) << text;
    EXPECT_EQ(platform::settings().channel, platform::Settings{}.channel) << text;
  }
}

TEST_F(SettingsTest, ScramblingValuesNeverReachTheLog) {
  write("settings.json", R"({"gold_offset":918273,"record_key_byte":"k3y-byt3-value","ranking_port":"x"})");
  platform::loadAppSettings();
  // The cut-off file takes the parse error path, where a message quoting the input would reveal
  // the number. The log gathers both loads, so one read covers them.
  write("broken.json", R"({"gold_offset":918273,)");
  platform::loadAppSettings(dir_ + "/broken.json");
  const std::string log = logText();
  EXPECT_EQ(log.find("918273"), std::string::npos) << log;
  EXPECT_EQ(log.find("k3y-byt3-value"), std::string::npos) << log;
  // The key may be named, its value may not; finding it also proves that the log was written and
  // the two absences mean something.
  EXPECT_NE(log.find("record_key_byte"), std::string::npos) << log;
}

// A run that starts from no servers (headless) reaches only those its file names, whatever the
// file is (none, some servers, a broken one); everything else keeps its default, and a run in a
// window keeps the product's servers.
TEST_F(SettingsTest, WithoutServersTheFileNamesEveryServerAsked) {
  using platform::Settings;
  const Settings product;
  const Settings none = platform::withoutServers(product);
  struct Server {
    const char* key;
    // A pointer to member lets the same loop read this field from any Settings object. A server
    // field is covered here only if it has a row in the table.
    std::string Settings::*field;
  };
  const Server servers[] = {
      {"ranking_server", &Settings::rankingServer},   {"param_server", &Settings::paramServer},
      {"time_server", &Settings::timeServer},         {"ranking_fallback_address", &Settings::rankingFallbackAddress},
      {"share_server", &Settings::shareServer},       {"ads_server", &Settings::adsServer},
      {"level_server", &Settings::levelServer},       {"region_server", &Settings::regionServer},
      {"dns_server", &Settings::dnsServer},           {"http_resolver_url", &Settings::httpResolverUrl},
  };
  for (const Server& server : servers) EXPECT_EQ(none.*server.field, "") << server.key;
  EXPECT_EQ(none.rankingPort, product.rankingPort);
  EXPECT_EQ(none.channel, product.channel);
  EXPECT_EQ(none.goldOffset, product.goldOffset);
  EXPECT_EQ(none.hostParams, product.hostParams);

  // No file: no server at all; a window's run keeps the product's.
  EXPECT_TRUE(platform::loadAppSettings("", none));
  for (const Server& server : servers) EXPECT_EQ(platform::settings().*server.field, "") << server.key;
  // The load before this left no servers in force, so their return shows that the default base is
  // the product's settings, not whatever is installed at the moment.
  EXPECT_TRUE(platform::loadAppSettings());
  EXPECT_EQ(platform::settings().levelServer, product.levelServer);
  EXPECT_EQ(platform::settings().rankingServer, product.rankingServer);

  // A file naming one server: that one only.
  write("settings.json", R"({"level_server":"http://127.0.0.1:4711/","channel":"google"})");
  EXPECT_TRUE(platform::loadAppSettings("", none));
  EXPECT_EQ(platform::settings().levelServer, "http://127.0.0.1:4711/");
  EXPECT_EQ(platform::settings().channel, "google");
  for (const Server& server : servers) {
    if (std::string(server.key) != "level_server") {
      EXPECT_EQ(platform::settings().*server.field, "") << server.key;
    }
  }

  // A broken file leaves the base in force, not the product's servers.
  write("settings.json", R"({"level_server":)");
  // The previous load left a level server in force; it must be gone too, since a failed load
  // installs the base it was given.
  EXPECT_FALSE(platform::loadAppSettings("", none));
  for (const Server& server : servers) EXPECT_EQ(platform::settings().*server.field, "") << server.key;
}

}  // namespace
