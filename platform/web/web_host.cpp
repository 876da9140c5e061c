#include "platform/web/web_host.h"

#include "platform/desktop/desktop_host.h"

namespace platform {

void installWebHost(const std::string& locale) {
  DesktopHostOptions host;
  host.locale = locale;
  installDesktopHost(host);
}

}  // namespace platform
