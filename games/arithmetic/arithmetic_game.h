#pragma once
// Quick arithmetic's entry into the app: registers the level screen and the play-mode hook with
// the shell, and adds the driver commands that open and inspect its screens.
namespace susuan {

// Call once, before the application starts (desktop/app_choice.cpp).
void RegisterArithmetic();

}  // namespace susuan
