/*
 * Opens its own short connection to the X server to read one desktop resource, and answers nothing
 * when built without X11.
 */
#include "stage/x11_desktop.h"

#include <cstdlib>

#if defined(TESSERA_HAVE_X11)
#include <X11/Xlib.h>
#endif

namespace stage::x11 {

#if defined(TESSERA_HAVE_X11)
std::optional<float> desktopDpi() {
  const char* name = getenv("DISPLAY");
  if (!name || !*name) return std::nullopt;
  Display* dpy = XOpenDisplay(name);
  if (!dpy) return std::nullopt;
  std::optional<float> dpi;
  if (const char* text = XGetDefault(dpy, "Xft", "dpi")) {
    char* end = nullptr;
    const double v = strtod(text, &end);
    // No digits leave end at text; "96" passes, "0" and NaN fail the range.
    if (end != text && v >= 48 && v <= 480) dpi = float(v);
  }
  XCloseDisplay(dpy);
  return dpi;
}
#else
std::optional<float> desktopDpi() { return std::nullopt; }
#endif

}  // namespace stage::x11
