#pragma once
// The host of the web page: the desktop host's overlays (toasts, reward video, exit confirm),
// with the browser's own ways for what a page does differently.
#include <string>

namespace platform {

void installWebHost(const std::string& locale);

}  // namespace platform
