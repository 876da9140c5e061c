#pragma once
// The desktop window: shows the canvas scaled to the window (exact fit, HiDPI aware), turns the
// mouse into the finger and Escape/Backspace into the back key.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "stage/damage_region.h"

struct SDL_Surface;
union SDL_Event;

namespace stage {

class WindowView {
 public:
  // nullptr with a reason when there is no display to open a window on.
  static std::unique_ptr<WindowView> open(const std::string& title, std::string& error);
  ~WindowView();

  struct Events {
    std::function<void()> quit;
    // The window's close button (a quit follows); a quit without it came from elsewhere.
    std::function<void()> closed;
    std::function<void()> background;
    std::function<void()> foreground;
  };
  // Handles the events that are waiting, waiting at most timeoutMs for the first one.
  // Returns true when the window needs to be shown again (exposed, resized).
  bool pump(int timeoutMs, const Events& events);
  // Shows the whole canvas.
  void present(SDL_Surface* canvas);
  // Shows only the parts of the canvas that changed (canvas pixels): only the window pixels
  // they reach are scaled and sent, exactly as they come out of a whole present.
  void present(SDL_Surface* canvas, const std::vector<PixelRect>& changed);
  void setTitle(const std::string& title);

 private:
  WindowView() = default;
  bool handle(const SDL_Event& e, const Events& events);
  void show(SDL_Surface* canvas, const std::vector<PixelRect>* changed);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace stage
