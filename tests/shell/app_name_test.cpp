// The window's title is the app's name as the desktop entry gives it in the player's language.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/settings.h"
#include "shell/app_name.h"

namespace {

// Name= or Name[lang]= of the desktop entry the package installs.
std::string desktopName(const std::string& lang) {
  std::ifstream in(std::string(TESSERA_SOURCE_DIR) + "/packaging/tessera.desktop");
  const std::string key = lang.empty() ? "Name=" : "Name[" + lang + "]=";
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key, 0) == 0) return line.substr(key.size());
  return "(none)";
}

TEST(AppName, TheTitleIsTheDesktopEntrysNameInTheLanguage) {
  EXPECT_EQ(shell::localisedAppName("en_US"), desktopName(""));
  EXPECT_EQ(shell::localisedAppName("zh_CN"), desktopName("zh_CN"));
  EXPECT_EQ(shell::localisedAppName("ja_JP"), desktopName("ja"));
  EXPECT_EQ(shell::localisedAppName("fr_FR"), desktopName("")) << "another language: the English name";
}

TEST(AppName, ATitleOfTheSettingsOwnWins) {
  platform::Settings s;
  s.windowTitle = "Puzzles at work";
  platform::setSettings(s);
  EXPECT_EQ(shell::windowTitle("ja_JP"), "Puzzles at work");
  platform::setSettings(platform::Settings{});
  EXPECT_EQ(shell::windowTitle("ja_JP"), desktopName("ja"));
}

}  // namespace
