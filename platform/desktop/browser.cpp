#include "platform/desktop/browser.h"

#include <spawn.h>
#include <sys/wait.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <thread>

#include "util/log.h"

extern char** environ;

namespace platform::desktop {

namespace {
constexpr const char* kTag = "desktop-host";

// Only s is folded to lower case, so prefix must be given in lower case.
bool startsWithNoCase(const std::string& s, const char* prefix) {
  for (size_t i = 0; prefix[i]; ++i) {
    if (i >= s.size()) return false;
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}
}  // namespace

bool isOpenableUrl(const std::string& url) {
  size_t rest;
  if (startsWithNoCase(url, "https://"))
    rest = 8;
  else if (startsWithNoCase(url, "http://"))
    rest = 7;
  else
    return false;
  // An address with nothing after the scheme is refused; the 4096 byte limit counts the scheme
  // too.
  if (url.size() <= rest || url.size() > 4096) return false;
  // Read as unsigned, so bytes from 0x80 up, as in UTF-8 text, are not taken for control
  // characters.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

std::string storePageUrl(const std::string& storeLink, const std::string& target) {
  if (target.empty()) return storeLink;
  if (startsWithNoCase(target, "http://") || startsWithNoCase(target, "https://")) return target;
  std::string encoded;
  static const char* kHex = "0123456789ABCDEF";
  for (const unsigned char c : target) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      encoded += char(c);
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  return storeLink + (storeLink.find('?') == std::string::npos ? "?id=" : "&id=") + encoded;
}

bool openInBrowser(const std::string& url, bool headless) {
  if (!isOpenableUrl(url)) {
    TLOGW(kTag, "refused to open a page that is not an http or https address");
    return false;
  }
  if (headless) {
    TLOGI(kTag, "would open %s", url.c_str());
    return true;
  }
#ifdef __EMSCRIPTEN__
  // In a web page: a new tab, with no way back to this page from it.
  MAIN_THREAD_EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, url.c_str());
  return true;
#else
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
  if (rc != 0) {
    TLOGW(kTag, "could not start the browser (error %d)", rc);
    return false;
  }
  // The opener returns quickly once the browser runs; collect it off the main thread so no
  // zombie stays behind.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
#endif
}

}  // namespace platform::desktop
