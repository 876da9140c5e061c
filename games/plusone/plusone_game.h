#pragma once
// Click plus one's entry into the app: registers the game scene that the start menu opens and
// the driver commands that set up and open its screens directly.
namespace plusone {

// Call once, before the application starts (desktop/app_choice.cpp).
void RegisterPlusOne();

}  // namespace plusone
