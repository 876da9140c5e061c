#include "stage/window_view.h"

#include "stage/sdl_keys.h"

#include <SDL.h>
#include <SDL_image.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <fstream>
#include <sstream>

#include "stage/data/atomic_file.h"
#include "stage/director.h"
#include "stage/page_canvas.h"
#include "stage/pixel_blit.h"
#include "stage/window_fit.h"
#include "stage/x11_desktop.h"
#include "util/log.h"

namespace stage {

struct WindowView::Impl {
  SDL_Window* window = nullptr;
  SDL_Surface* staging = nullptr;  // the canvas stretched, for windows whose pixels are not ARGB
  const void* shown = nullptr;     // the window surface last presented whole
#ifdef __EMSCRIPTEN__
  std::vector<uint32_t> pagePixels;  // the window surface of a page (see show())
  PageCanvas page;
#endif
  int shownW = 0, shownH = 0;
  PixelRect viewport;              // where the design sits in the window's pixels
  bool mouseDown = false;
  bool fingerDown = false;         // a finger of a touch screen is the touch
  SDL_FingerID finger = 0;
  bool fullscreen = false;
  std::string geometryFile;
  WindowGeometry windowed;         // the last place (of the frame) and size outside full screen
  int frameLeft = 0, frameTop = 0; // the frame's edges then
};

namespace {
// The bars beside a letterboxed design: the dark of the scene fades.
constexpr uint32_t kBarColour = 0xff1e1e1e;

struct Frame {
  int top = 0, left = 0, bottom = 0, right = 0;
};
// The window manager's frame around the window (nothing without one, or before it has framed it).
Frame frameOf(SDL_Window* window) {
  Frame f;
  if (SDL_GetWindowBordersSize(window, &f.top, &f.left, &f.bottom, &f.right) != 0) return Frame{};
  return f;
}

// The place kept is the frame's, not the window's: a window manager places a new window's frame
// where it is asked to, so keeping the window's own place moved it down by the title bar's height
// at every start.
void rememberWindowed(WindowView::Impl& im) {
  if (im.fullscreen || (SDL_GetWindowFlags(im.window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN))) return;
  const Frame f = frameOf(im.window);
  SDL_GetWindowPosition(im.window, &im.windowed.x, &im.windowed.y);
  im.windowed.x -= f.left;
  im.windowed.y -= f.top;
  im.frameLeft = f.left;
  im.frameTop = f.top;
  SDL_GetWindowSize(im.window, &im.windowed.w, &im.windowed.h);
}

// Room for the window on its display: the work area (no panels) less the window's frame.
WindowSize roomOn(int display, const Frame& f) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(std::max(0, display), &usable) != 0 || usable.w <= 0 || usable.h <= 0) return {};
  return WindowSize{usable.w - f.left - f.right, usable.h - f.top - f.bottom};
}

// The app's icon for the window manager's title bar and task switcher (_NET_WM_ICON on X11).
void setIcon(SDL_Window* window, const std::vector<std::string>& candidates) {
  for (const std::string& path : candidates) {
    SDL_Surface* icon = IMG_Load(path.c_str());
    if (!icon) continue;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
    return;
  }
  TLOGW("stage", "no window icon found");
}

// A kept place is used only when most of the window lands on a display that exists now.
bool onSomeDisplay(const WindowGeometry& g) {
  const int n = SDL_GetNumVideoDisplays();
  for (int i = 0; i < n; ++i) {
    SDL_Rect b;
    if (SDL_GetDisplayUsableBounds(i, &b) != 0) continue;
    const int ix = std::min(g.x + g.w, b.x + b.w) - std::max(g.x, b.x);
    const int iy = std::min(g.y + g.h, b.y + b.h) - std::max(g.y, b.y);
    if (ix >= std::min(g.w, 200) && iy >= std::min(g.h, 200) && g.h <= b.h) return true;
  }
  return false;
}
}  // namespace


std::unique_ptr<WindowView> WindowView::open(const std::string& title, const std::string& geometryFile,
                                             const std::vector<std::string>& iconFiles, std::string& error) {
#ifndef __EMSCRIPTEN__
  // (A web page always has its canvas.)
  const char* display = getenv("DISPLAY");
  const char* wayland = getenv("WAYLAND_DISPLAY");
  if ((!display || !*display) && (!wayland || !*wayland)) {
    error = "no display";
    return nullptr;
  }
#endif
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The window's own pixels (shared memory on X11), not a GPU texture behind them: a GPU
  // context costs a tenth of a second to start, and the canvas is drawn in memory anyway.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (!strcmp(driver, "dummy") || !strcmp(driver, "offscreen"))) {
    error = "no display";
    return nullptr;
  }
  // 540 x 960 at the display's scale, never taller than the usable screen.
  // The scale a HiDPI desktop asks for: its Xft.dpi where it sets one (SDL reads it only on X
  // servers without RandR), else the display's DPI, and GDK_SCALE where that asks for more.
  float scale = 1;
  float ddpi = 0, hdpi = 0, vdpi = 0;
  if (const auto dpi = x11::desktopDpi())
    scale = std::clamp(*dpi / 96.f, 1.f, 3.f);
  else if (SDL_GetDisplayDPI(0, &ddpi, &hdpi, &vdpi) == 0 && hdpi > 0)
    scale = std::clamp(hdpi / 96.f, 1.f, 3.f);
  if (const char* gs = getenv("GDK_SCALE")) scale = std::max(scale, std::clamp(float(std::atof(gs)), 1.f, 3.f));
  // Before the window exists its frame is unknown: leave room for a title bar and a border.
  const Frame guess{40, 4, 4, 4};
  const WindowSize room = roomOn(0, guess);
  WindowSize start = nearestDesignShape(int(540 * scale), int(960 * scale), 270, room);
#ifdef __EMSCRIPTEN__
  // A page's canvas has the design's own pixels; the page scales it to the browser's window.
  start = WindowSize{int(kDesignWidth), int(kDesignHeight)};
#endif
  int w = start.w, h = start.h;
  auto view = std::unique_ptr<WindowView>(new WindowView());
  view->impl_ = std::make_unique<Impl>();
  Impl& im = *view->impl_;
  im.geometryFile = geometryFile;
  std::optional<WindowGeometry> kept;
  if (!geometryFile.empty()) {
    std::ifstream in(geometryFile);
    std::stringstream text;
    text << in.rdbuf();
    kept = parseWindowGeometry(text.str());
    if (kept && !onSomeDisplay(*kept)) kept.reset();
  }
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (kept) {
    const WindowSize shape = nearestDesignShape(kept->w, kept->h, 270, room);
    x = kept->x;
    y = kept->y;
    w = shape.w;
    h = shape.h;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (kept && kept->fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  im.window = SDL_CreateWindow(title.c_str(), x, y, w, h, flags);
  if (!im.window) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(im.window, 270, 480);
  setIcon(im.window, iconFiles);
  im.fullscreen = kept && kept->fullscreen;
  im.windowed = WindowGeometry{x == SDL_WINDOWPOS_CENTERED ? 0 : x, y == SDL_WINDOWPOS_CENTERED ? 0 : y, w, h, false};
  rememberWindowed(im);
  TLOGD("stage", "window made after %u ms", SDL_GetTicks());
  return view;
}

WindowView::~WindowView() {
  if (!impl_) return;
  if (impl_->window && !impl_->geometryFile.empty()) {
    rememberWindowed(*impl_);
    WindowGeometry g = impl_->windowed;
    g.fullscreen = impl_->fullscreen;
    writeFileAtomically(impl_->geometryFile, formatWindowGeometry(g));
  }
  if (impl_->staging) SDL_FreeSurface(impl_->staging);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void WindowView::setTitle(const std::string& title) {
  if (impl_ && impl_->window) SDL_SetWindowTitle(impl_->window, title.c_str());
}

bool WindowView::handle(const SDL_Event& e, const Events& events) {
  InputDispatcher& input = Director::instance().input();
  // Window points to the window's pixels, then into the design; nothing on the bars (a touch
  // already under way is taken to the design's edge instead).
  auto design = [&](int x, int y, bool clamp) {
    int w = 1, h = 1;
    SDL_GetWindowSize(impl_->window, &w, &h);
    const int pw = impl_->shownW > 0 ? impl_->shownW : w, ph = impl_->shownH > 0 ? impl_->shownH : h;
    const PixelRect vp = impl_->viewport.empty() ? designViewport(pw, ph) : impl_->viewport;
    return surfaceToDesign(float(x) * pw / float(std::max(1, w)), float(y) * ph / float(std::max(1, h)), vp, clamp);
  };
  switch (e.type) {
    case SDL_QUIT:
      if (events.quit) events.quit();
      return false;
    // Fingers (a touch screen, a phone's browser): the first finger down is the finger until it
    // lifts; others that come and go meanwhile reach nothing, as on a phone. The mouse events SDL
    // makes up from touches are left out, so a second finger's lift never ends the first's drag.
    case SDL_FINGERDOWN: {
      if (impl_->fingerDown || impl_->mouseDown) return false;
      int w = 1, h = 1;
      SDL_GetWindowSize(impl_->window, &w, &h);
      const auto at = design(int(e.tfinger.x * float(w)), int(e.tfinger.y * float(h)), false);
      if (!at) return false;
      impl_->fingerDown = true;
      impl_->finger = e.tfinger.fingerId;
      input.touchDown(*at);
      return false;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (!impl_->fingerDown || e.tfinger.fingerId != impl_->finger) return false;
      int w = 1, h = 1;
      SDL_GetWindowSize(impl_->window, &w, &h);
      const auto at = *design(int(e.tfinger.x * float(w)), int(e.tfinger.y * float(h)), true);
      if (e.type == SDL_FINGERMOTION) {
        input.touchMove(at);
      } else {
        impl_->fingerDown = false;
        input.touchUp(at);
      }
      return false;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID) return false;
      if (e.button.button == SDL_BUTTON_LEFT) {
        const auto at = design(e.button.x, e.button.y, false);
        if (!at) return false;  // on the bars
        impl_->mouseDown = true;
        SDL_CaptureMouse(SDL_TRUE);
        input.touchDown(*at);
      }
      return false;
    case SDL_MOUSEMOTION:
      if (impl_->mouseDown && e.motion.which != SDL_TOUCH_MOUSEID) input.touchMove(*design(e.motion.x, e.motion.y, true));
      return false;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && impl_->mouseDown && e.button.which != SDL_TOUCH_MOUSEID) {
        impl_->mouseDown = false;
        SDL_CaptureMouse(SDL_FALSE);
        input.touchUp(*design(e.button.x, e.button.y, true));
      }
      return false;
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_F11) {
        if (!e.key.repeat) toggleFullscreen();
        return true;
      }
      if (!e.key.repeat) {
        Key k = keyFromSdl(e.key.keysym.sym, e.key.keysym.mod);
        input.setControlDown((e.key.keysym.mod & KMOD_CTRL) != 0);
        if (k != Key::Unknown) input.keyDown(k);
      }
      return false;
    case SDL_KEYUP: {
      Key k = keyFromSdl(e.key.keysym.sym, e.key.keysym.mod);
      input.setControlDown((e.key.keysym.mod & KMOD_CTRL) != 0);
      if (k != Key::Unknown) input.keyUp(k);
      return false;
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          if (events.closed) events.closed();
          return false;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          if (events.background) events.background();
          return false;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          if (events.foreground) events.foreground();
          return true;
        case SDL_WINDOWEVENT_RESIZED:
          answerResize(e.window.data1, e.window.data2);
          return true;
        case SDL_WINDOWEVENT_MOVED:
          rememberWindowed(*impl_);
          return false;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          return true;
        default:
          return false;
      }
    default:
      return false;
  }
}

bool WindowView::pump(int timeoutMs, const Events& events) {
  bool again = false;
  SDL_Event e;
  if (timeoutMs > 0 ? SDL_WaitEventTimeout(&e, timeoutMs) : SDL_PollEvent(&e)) {
    again |= handle(e, events);
    while (SDL_PollEvent(&e)) again |= handle(e, events);
  }
  return again;
}

void WindowView::answerResize(int w, int h) {
  // A resize by hand to another shape is answered with the nearest 9:16 size; where the window
  // manager holds the window to its size, the design is letterboxed instead (show()).
  const Uint32 held = SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN;
  if (impl_->fullscreen || (SDL_GetWindowFlags(impl_->window) & held)) return;
  const Frame f = frameOf(impl_->window);
  const WindowSize want = nearestDesignShape(w, h, 270, roomOn(SDL_GetWindowDisplayIndex(impl_->window), f));
  if (std::abs(want.w - w) > 2 || std::abs(want.h - h) > 2) SDL_SetWindowSize(impl_->window, want.w, want.h);
  rememberWindowed(*impl_);
}

void WindowView::requestSize(int w, int h) {
  if (!impl_ || !impl_->window) return;
  // What a player's drag of the window's edge does: the window system takes the new size, then
  // the app answers it (a size set by the app itself brings no resize event of its own).
  SDL_SetWindowSize(impl_->window, w, h);
  answerResize(w, h);
}

void WindowView::toggleFullscreen() {
  if (!impl_ || !impl_->window) return;
  Impl& im = *impl_;
  if (!im.fullscreen) rememberWindowed(im);
  im.fullscreen = !im.fullscreen;
  SDL_SetWindowFullscreen(im.window, im.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!im.fullscreen && im.windowed.w > 0) {
    // Back to the window as it was: not every window system restores it by itself. (A window's
    // place is set as the window's own, inside its frame.)
    SDL_SetWindowSize(im.window, im.windowed.w, im.windowed.h);
    SDL_SetWindowPosition(im.window, im.windowed.x + im.frameLeft, im.windowed.y + im.frameTop);
  }
}

std::string WindowView::describe() const {
  int w = 0, h = 0, x = 0, y = 0;
  Frame f;
  if (impl_ && impl_->window) {
    SDL_GetWindowSize(impl_->window, &w, &h);
    SDL_GetWindowPosition(impl_->window, &x, &y);
    f = frameOf(impl_->window);
  }
  const PixelRect& v = impl_->viewport;
  char out[256];
  std::snprintf(out, sizeof out,
                "{\"width\":%d,\"height\":%d,\"pixels\":[%d,%d],\"viewport\":[%d,%d,%d,%d],\"fullscreen\":%s,"
                "\"x\":%d,\"y\":%d,\"frame\":[%d,%d,%d,%d]}",
                w, h, impl_->shownW, impl_->shownH, v.x0, v.y0, v.x1 - v.x0, v.y1 - v.y0,
                impl_->fullscreen ? "true" : "false", x, y, f.top, f.left, f.bottom, f.right);
  return out;
}

// The window shows the canvas through its own surface: no GPU context to set up (which is
// slow to start and, on machines without a GPU, slow to run), and the picture is exactly the
// canvas, stretched with a bilinear filter to the window's pixels. After a change only the
// window pixels that the changed canvas pixels reach are stretched and sent to the display.
void WindowView::present(SDL_Surface* canvas) { show(canvas, nullptr); }

void WindowView::present(SDL_Surface* canvas, const std::vector<PixelRect>& changed) {
  if (!changed.empty()) show(canvas, &changed);
}

namespace {
// The window's pixels after a present in parts against the whole canvas stretched anew.
void checkAgainstWhole(const pixels::View& canvas, const pixels::View& shown) {
  std::vector<uint32_t> whole(size_t(shown.w) * size_t(shown.h));
  pixels::stretch(canvas, pixels::View{whole.data(), shown.w, shown.h, shown.w},
                  PixelRect{0, 0, shown.w, shown.h});
  for (int y = 0; y < shown.h; ++y) {
    const uint32_t* row = shown.px + size_t(y) * size_t(shown.stride);
    for (int x = 0; x < shown.w; ++x) {
      if ((row[x] & 0xffffff) == (whole[size_t(y) * size_t(shown.w) + size_t(x)] & 0xffffff)) continue;
      TLOGE("stage", "window shown in parts differs at pixel (%d, %d)", x, y);
      abort();
    }
  }
}
}  // namespace

void WindowView::show(SDL_Surface* canvas, const std::vector<PixelRect>* changed) {
  if (!canvas) return;
#ifdef __EMSCRIPTEN__
  // The page's canvas is written straight (stage/page_canvas.h); the window's pixels are kept
  // here, in the same form as a window surface.
  // Its size is SDL's: the page's size of it times the screen's pixel ratio.
  int outW = 0, outH = 0;
  if (emscripten_get_canvas_element_size("#canvas", &outW, &outH) != EMSCRIPTEN_RESULT_SUCCESS) return;
  if (outW <= 0 || outH <= 0) return;
  if (outW != impl_->shownW || outH != impl_->shownH) {
    changed = nullptr;
    impl_->pagePixels.assign(size_t(outW) * size_t(outH), kBarColour);
  }
  const void* const surface = impl_->pagePixels.data();
#else
  SDL_Surface* out = SDL_GetWindowSurface(impl_->window);
  if (!out || out->w <= 0 || out->h <= 0) return;
  const int outW = out->w, outH = out->h;
  const void* const surface = out;
#endif
  // A new window surface (the window was resized) holds nothing yet: it is shown whole.
  if (surface != impl_->shown || outW != impl_->shownW || outH != impl_->shownH) changed = nullptr;
  const PixelRect vp = designViewport(outW, outH);
  const int vw = vp.x1 - vp.x0, vh = vp.y1 - vp.y0;
  std::vector<SDL_Rect> rects;  // window pixels to send
  std::vector<PixelRect> parts;  // the same, inside the design's area, in its own pixels
  if (!changed) {
    rects.push_back(SDL_Rect{0, 0, outW, outH});
    parts.push_back(PixelRect{0, 0, vw, vh});
  } else {
    // A window pixel reads the two canvas pixels around its centre in each direction: widen
    // by two canvas pixels before scaling, and by one window pixel after.
    const double kx = double(vw) / canvas->w, ky = double(vh) / canvas->h;
    const PixelRect all{0, 0, vw, vh};
    for (const PixelRect& c : *changed) {
      PixelRect w{int(std::floor((c.x0 - 2) * kx)) - 1, int(std::floor((c.y0 - 2) * ky)) - 1,
                  int(std::ceil((c.x1 + 2) * kx)) + 1, int(std::ceil((c.y1 + 2) * ky)) + 1};
      w = w.intersect(all);
      if (w.empty()) continue;
      parts.push_back(w);
      rects.push_back(SDL_Rect{vp.x0 + w.x0, vp.y0 + w.y0, w.x1 - w.x0, w.y1 - w.y0});
    }
    if (rects.empty()) return;
  }
  const pixels::View from{static_cast<uint32_t*>(canvas->pixels), canvas->w, canvas->h, canvas->pitch / 4};
#ifdef __EMSCRIPTEN__
  const int pitch = outW;
  uint32_t* base = impl_->pagePixels.data();
#else
  const uint32_t format = out->format->format;
  const bool direct = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
  SDL_Surface* target = out;
  if (!direct) {
    SDL_Surface*& st = impl_->staging;
    if (!st || st->w != out->w || st->h != out->h) {
      if (st) SDL_FreeSurface(st);
      st = SDL_CreateRGBSurfaceWithFormat(0, out->w, out->h, 32, SDL_PIXELFORMAT_ARGB8888);
      if (st) SDL_SetSurfaceBlendMode(st, SDL_BLENDMODE_NONE);
    }
    if (!st) return;
    target = st;
  }
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
  const int pitch = target->pitch / 4;
  uint32_t* base = static_cast<uint32_t*>(target->pixels);
#endif
  if (!changed && (vw != outW || vh != outH)) {
    // The bars: every window pixel outside the design's area.
    for (int y = 0; y < outH; ++y) {
      uint32_t* row = base + size_t(y) * size_t(pitch);
      const bool inside = y >= vp.y0 && y < vp.y1;
      for (int x = 0; x < outW; ++x)
        if (!inside || x < vp.x0 || x >= vp.x1) row[x] = kBarColour;
    }
  }
  const pixels::View to{base + size_t(vp.y0) * size_t(pitch) + size_t(vp.x0), vw, vh, pitch};
  for (const PixelRect& r : parts) pixels::stretch(from, to, r);
#ifdef __EMSCRIPTEN__
  if (changed && Director::checksRedraw()) checkAgainstWhole(from, to);
  std::vector<PixelRect> sent;
  for (SDL_Rect r : rects) sent.push_back(PixelRect{r.x, r.y, r.x + r.w, r.y + r.h});
  impl_->page.put(base, outW, outH, pitch, sent);
#else
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (!direct)
    for (SDL_Rect r : rects) {
      SDL_Rect d = r;
      SDL_BlitSurface(target, &r, out, &d);
    }
  if (changed && Director::checksRedraw()) checkAgainstWhole(from, to);
  SDL_UpdateWindowSurfaceRects(impl_->window, rects.data(), int(rects.size()));
#endif
  impl_->shown = surface;
  impl_->shownW = outW;
  impl_->shownH = outH;
  impl_->viewport = vp;
}

}  // namespace stage
