// The command line of tessera as the rest of the app reads it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "stage/app_options.h"

namespace stage {
namespace {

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
  EXPECT_EQ(o.locale, "zh_CN");
  EXPECT_EQ(o.settingsPath, "/xdg/tessera/settings.json");
  EXPECT_FALSE(o.seed.has_value());
  EXPECT_FALSE(o.headless);
  EXPECT_NE(o.resourceDir.find("/resources"), std::string::npos);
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
  ASSERT_TRUE(parse({"--locale", "zh-CN"}, o, error));
  EXPECT_EQ(o.locale, "zh_CN");
  unsetenv("LC_ALL");
}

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
  setAppOptions(o);
  EXPECT_EQ(appOptions().locale, "ja_JP");
  EXPECT_EQ(appOptions().seed, 7u);
}

}  // namespace
}  // namespace stage
