#pragma once
// The desktop window: shows the canvas scaled into the window (HiDPI aware) without distorting
// it, turns the mouse into the finger and Escape/Backspace into the back key.
//
// The window keeps the design's 9:16 shape: a resize to another shape is answered with the
// nearest 9:16 size. Where the window manager forces a size (maximised, tiled, full screen with
// F11), the design is letterboxed in the largest centred 9:16 area, the bars in the background
// colour, and touches on the bars reach nothing. The window's place and size are kept in a file
// between runs.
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
  struct Impl;  // the window's state (window_view.cpp)

  // nullptr with a reason when there is no display to open a window on.
  // geometryFile: where the window's place and size are kept between runs ("" keeps nothing);
  // iconFiles: pictures for the window's icon, the first that loads is used.
  static std::unique_ptr<WindowView> open(const std::string& title, const std::string& geometryFile,
                                          const std::vector<std::string>& iconFiles, std::string& error);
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

  // As a player would: resize the window (answered like any resize) or switch full screen.
  void requestSize(int w, int h);
  void toggleFullscreen();
  // The window in points, and where the design sits in its pixels, as JSON members.
  std::string describe() const;

 private:
  WindowView() = default;
  bool handle(const SDL_Event& e, const Events& events);
  void answerResize(int w, int h);
  void show(SDL_Surface* canvas, const std::vector<PixelRect>* changed);
  std::unique_ptr<Impl> impl_;
};

}  // namespace stage
