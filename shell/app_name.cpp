#include "shell/app_name.h"

#include "platform/settings.h"

namespace shell {

std::string localisedAppName(const std::string& locale) {
  const std::string language = locale.substr(0, locale.find('_'));
  if (language == "zh" || language == "ja") return "Tessera 数独";
  return "Tessera";
}

std::string windowTitle(const std::string& locale) {
  const std::string& configured = platform::settings().windowTitle;
  if (configured != platform::Settings{}.windowTitle) return configured;
  return localisedAppName(locale);
}

}  // namespace shell
