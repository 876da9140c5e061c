// The command line of tessera as the rest of the app reads it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "stage/app_options.h"

namespace stage {
namespace {

// The list is taken by value because the program name is put in front and the parser is handed
// writable pointers into the strings. Those pointers are collected only after the insert, which
// can move the strings, and they stay good for this one call.
bool parse(std::vector<std::string> args, AppOptions& out, std::string& error) {
  args.insert(args.begin(), "/opt/tessera/bin/tessera");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return parseAppOptions(int(argv.size()), argv.data(), out, error);
}

TEST(AppOptions, EveryOptionOfTheTable) {
  AppOptions o;
  std::string error;
  ASSERT_TRUE(parse({"--headless", "--data-dir", "/tmp/d/", "--resources", "/r", "--locale", "ja_JP", "--seed",
                     "42", "--time", "1700000000", "--script", "-", "--settings", "/s.json", "--demo"},
                    o, error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.demo);
  // The closing slash of the argument is dropped, so paths built from the folder get a single one.
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.resourceDir, "/r");
  EXPECT_EQ(o.locale, "ja_JP");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.startTime, 1700000000);
  EXPECT_EQ(o.script, "-");
  EXPECT_EQ(o.settingsPath, "/s.json");
}

TEST(AppOptions, DefaultsComeFromTheEnvironment) {
  setenv("XDG_DATA_HOME", "/xdg", 1);
  setenv("LC_ALL", "zh_CN.UTF-8", 1);
  AppOptions o;
  std::string error;
  ASSERT_TRUE(parse({}, o, error));
  EXPECT_EQ(o.dataDir, "/xdg/tessera");
  // The encoding after the dot is cut off: "zh_CN.UTF-8" becomes "zh_CN".
  EXPECT_EQ(o.locale, "zh_CN");
  EXPECT_EQ(o.settingsPath, "/xdg/tessera/settings.json");
  EXPECT_FALSE(o.seed.has_value());
  EXPECT_FALSE(o.headless);
  // Beside a build the resources sit next to the executable; an installed one finds them under
  // ../share/tessera (this test program has none next to it).
  char self[4096];
  // readlink writes no terminating zero, so one byte of the buffer is held back for the one set
  // below.
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = 0;
  const std::string dir = std::filesystem::path(self).parent_path().string();
  EXPECT_EQ(o.resourceDir, std::filesystem::exists(dir + "/resources") ? dir + "/resources" : dir + "/../share/tessera");
  // Without XDG_DATA_HOME the data folder is built from HOME. The "C" locale names no language,
  // and the two other variables are cleared so that neither can supply one; what remains is the
  // default, en_US.
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/p", 1);
  setenv("LC_ALL", "C", 1);
  unsetenv("LC_MESSAGES");
  unsetenv("LANG");
  ASSERT_TRUE(parse({}, o, error));
  EXPECT_EQ(o.dataDir, "/home/p/.local/share/tessera");
  EXPECT_EQ(o.locale, "en_US");
  // A short or hyphenated locale, from the environment or the option, comes in regular form.
  setenv("LC_ALL", "ja", 1);
  ASSERT_TRUE(parse({}, o, error));
  EXPECT_EQ(o.locale, "ja_JP");
  // LC_ALL still says "ja" here, so zh_CN also shows that the option wins over the environment.
  ASSERT_TRUE(parse({"--locale", "zh-CN"}, o, error));
  EXPECT_EQ(o.locale, "zh_CN");
  unsetenv("LC_ALL");
}

TEST(AppOptions, SettingsComeFromTheConfigurationFolderFirst) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // folder.
  const auto root = std::filesystem::temp_directory_path() / ("tessera-xdg-" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "config/tessera");
  setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  AppOptions o;
  std::string error;
  ASSERT_TRUE(parse({}, o, error));
  EXPECT_EQ(o.settingsPath, (root / "data/tessera/settings.json").string()) << "no configuration file yet";
  // The existence of this file is what changes the result. The temporary stream closes at the end
  // of the statement, so the file is there before the next parse.
  std::ofstream(root / "config/tessera/settings.json") << "{}";
  ASSERT_TRUE(parse({}, o, error));
  EXPECT_EQ(o.settingsPath, (root / "config/tessera/settings.json").string());
  // The configuration file still exists at this point, so a named data folder takes precedence
  // over it.
  ASSERT_TRUE(parse({"--data-dir", "/profile"}, o, error));
  EXPECT_EQ(o.settingsPath, "/profile/settings.json") << "a data folder of its own keeps its own settings";
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_CONFIG_HOME");
  std::filesystem::remove_all(root);
}

TEST(AppOptions, TheLogAndTheWindowsPlaceLiveInTheStateFolder) {
  // The desktop's default profile keeps them apart from the saves (XDG state), a profile named
  // on the command line keeps them with its saves.
  struct Case {
    const char* stateHome;  // nullptr: unset
    std::vector<std::string> args;
    const char* want;
  } cases[] = {
      {"/xdg-state", {}, "/xdg-state/tessera"},
      {nullptr, {}, "/home/p/.local/state/tessera"},
      {"/xdg-state", {"--data-dir", "/tmp/profile/"}, "/tmp/profile"},
  };
  setenv("HOME", "/home/p", 1);
  unsetenv("XDG_DATA_HOME");
  // The cases share one process environment, so each sets or clears the variable itself and none
  // depends on what the one before left behind.
  for (const Case& c : cases) {
    if (c.stateHome)
      setenv("XDG_STATE_HOME", c.stateHome, 1);
    else
      unsetenv("XDG_STATE_HOME");
    AppOptions o;
    std::string error;
    ASSERT_TRUE(parse(c.args, o, error)) << error;
    EXPECT_EQ(o.stateDir, c.want);
  }
  unsetenv("XDG_STATE_HOME");
  AppOptions o;
  std::string error;
  ASSERT_TRUE(parse({"--version"}, o, error)) << error;
  EXPECT_TRUE(o.showVersion);
}

// Each case fails for its own reason: an unknown option, a missing value, a negative seed, digits
// followed by a letter, and a word where a number belongs. The message has to contain the option's
// name, while its wording stays free.
TEST(AppOptions, MistakesAreNamed) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  } cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"--data-dir"}, "--data-dir"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "12x"}, "--seed"},
      {{"--time", "noon"}, "--time"},
  };
  for (auto& c : cases) {
    AppOptions o;
    std::string error;
    EXPECT_FALSE(parse(c.args, o, error)) << c.mentions;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

TEST(AppOptions, TheParsedOptionsAreReadableEverywhere) {
  AppOptions o;
  o.locale = "ja_JP";
  o.seed = 7;
  // The options are stored for the whole process and are not put back afterwards, so a later test
  // in the same program that reads them finds these values.
  setAppOptions(o);
  EXPECT_EQ(appOptions().locale, "ja_JP");
  EXPECT_EQ(appOptions().seed, 7u);
}

}  // namespace
}  // namespace stage
