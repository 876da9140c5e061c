#pragma once
// The block puzzle's entry into the app: registers the game scene the start menu opens and the
// driver commands that open and inspect it directly.
namespace freeblock {

// Call once, before the application starts (desktop/app_choice.cpp).
void RegisterBlocks();

}  // namespace freeblock
