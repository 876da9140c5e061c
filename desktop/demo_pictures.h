#pragma once
// The demo's pictures, drawn at run time so the demo needs no resource files:
// "demo/tile.png", "demo/button.png", "demo/button_down.png" and the digit strip
// "demo/digits.png" (cells of kDigitWidth x kDigitHeight, '0' to '9').
namespace desktop {

inline constexpr int kDigitWidth = 48;
inline constexpr int kDigitHeight = 64;

void registerDemoPictures();

}  // namespace desktop
