#pragma once
// What the window needs to know of an X11 desktop that SDL does not tell it: the scale the
// desktop asks for (the Xft.dpi resource that desktops set for HiDPI screens; SDL reads it only
// from X servers without RandR). Without X11 (Wayland, a web page) there is nothing to ask.
#include <optional>

namespace stage::x11 {

// Xft.dpi of the display in $DISPLAY, when set to something sensible (48..480).
std::optional<float> desktopDpi();

}  // namespace stage::x11
