#pragma once
// The host of the web page: the desktop host's overlays (toasts, reward video), with the
// browser's own ways where a page differs:
//   sharing   the browser's share sheet, else the clipboard (platform/web/web_share.h); the host
//             shares by the system share, so the link travels as the sheet's own address
//   pages     store, feedback and web pages open in a new tab, with no way back to the game's page
//   exit      a page cannot end itself (the player closes the tab): the back key on the start
//             menu asks nothing
//   ads       none: banner and interstitial do nothing, banner offsets are 0
#include <string>

namespace platform {

void installWebHost(const std::string& locale);

}  // namespace platform
