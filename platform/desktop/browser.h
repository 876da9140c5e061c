#pragma once
// Opening web pages in the desktop's browser.
#include <string>

namespace platform::desktop {

// Only http and https addresses without blanks or control characters are opened; anything else
// (a file path, another scheme, text from outside with shell characters) is refused.
bool isOpenableUrl(const std::string& url);
// The store page of an app: the store link itself for this app (no target), the target when it is
// a web address, else the store link with the target as its "id", percent-encoded so that the
// name of another app can never add to the query or leave the page.
std::string storePageUrl(const std::string& storeLink, const std::string& target);
// Starts "xdg-open URL" as its own process (an argument vector, never a shell line), or in a web
// page opens a new tab; false when the address is refused or the process cannot start.
// Headless runs only log.
bool openInBrowser(const std::string& url, bool headless);

}  // namespace platform::desktop
