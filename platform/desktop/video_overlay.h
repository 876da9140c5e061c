#pragma once
// The desktop's reward video: a modal overlay with a countdown and a close button. Watching to
// the end reports 0 through the native entry point; closing early reports 1.
#include <string>

namespace platform::desktop {

// Starts a video unless one is showing. flag 0 is the coin video, 1 the revive video (only the
// title differs).
void showRewardVideo(int flag, const std::string& locale);
bool isRewardVideoShowing();
// The overlay's close button, for a keyboard shortcut or a test: closes the video early.
void closeRewardVideo();

inline constexpr const char* kVideoCloseName = "HostVideoClose";
inline constexpr const char* kVideoCountdownName = "HostVideoCountdown";

}  // namespace platform::desktop
