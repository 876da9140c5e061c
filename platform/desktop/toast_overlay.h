#pragma once
// The host's toast: a short message near the bottom of the screen, above whatever scene runs,
// that fades out after a while. A new toast replaces the one still showing.
#include <string>

namespace platform::desktop {

void showToast(const std::string& text);

}  // namespace platform::desktop
