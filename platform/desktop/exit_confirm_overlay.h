#pragma once
// The desktop's exit dialog: "quit?" with yes and no. Yes ends the app through the engine; no,
// or a tap beside the box, closes the dialog.
#include <string>

namespace platform::desktop {

void showExitConfirm(const std::string& locale);
bool isExitConfirmShowing();
// The two answers, as the buttons give them.
void answerExitConfirm(bool quit);

inline constexpr const char* kExitYesName = "HostExitYes";
inline constexpr const char* kExitNoName = "HostExitNo";

}  // namespace platform::desktop
