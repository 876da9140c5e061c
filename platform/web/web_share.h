#pragma once
// Sharing from a web page. The browser's share sheet (Web Share) where the browser has one and
// the player's tap still counts as a gesture; else, or when the sheet is refused or cancelled,
// the clipboard with the host's "copied" toast. The app hears success once either worked, and
// failure (with a toast) when neither did: a share that reached no one is never reported as done.
//
// Browsers share only within a gesture. The tap reaches the app through SDL's event queue and
// its button answers in the next display frame, a few milliseconds after the release, while the
// browser still counts the page as activated by it; the share starts there, synchronously. A
// share asked while no gesture counts waits for the next release (about a second at most).
#include <string>

namespace platform::web {

// Starts a share of text and link (either may be empty); its end comes later, on the main thread.
void shareInBrowser(const std::string& text, const std::string& link, const std::string& locale);

}  // namespace platform::web
