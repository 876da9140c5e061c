#pragma once
// The app's name as the player's language writes it, for the window's title bar; the same names
// as the desktop entry's (packaging/tessera.desktop), which a packaging test keeps in step.
#include <string>

namespace shell {

// locale: "zh_CN", "ja_JP", "en_US", ... (a language without a name of its own gets the English).
std::string localisedAppName(const std::string& locale);

// The window's title: the settings' "window_title" where they give one of their own, else the
// localised name.
std::string windowTitle(const std::string& locale);

}  // namespace shell
