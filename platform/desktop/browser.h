#pragma once
// Opening web pages in the desktop's browser.
#include <string>

namespace platform::desktop {

// Only http and https addresses without blanks or control characters are opened; anything else
// (a file path, another scheme, text from outside with shell characters) is refused.
bool isOpenableUrl(const std::string& url);
// Starts "xdg-open URL" as its own process (an argument vector, never a shell line); false when
// the address is refused or the process cannot start. Headless runs only log.
bool openInBrowser(const std::string& url, bool headless);

}  // namespace platform::desktop
