#include "stage/window_view.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "stage/director.h"
#include "util/log.h"

namespace stage {

struct WindowView::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* frame = nullptr;
  bool mouseDown = false;
};

namespace {
Key keyOf(SDL_Keycode k) {
  if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Num0) + (k - SDLK_0));
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return Key(int(Key::Num1) + (k - SDLK_KP_1));
  if (k == SDLK_KP_0) return Key::Num0;
  if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + (k - SDLK_a));
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK: return Key::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_SPACE: return Key::Space;
    case SDLK_TAB: return Key::Tab;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_PLUS:
    case SDLK_KP_PLUS:
    case SDLK_EQUALS: return Key::Plus;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return Key::Minus;
    default: return Key::Unknown;
  }
}
}  // namespace

std::unique_ptr<WindowView> WindowView::open(const std::string& title, std::string& error) {
  const char* display = getenv("DISPLAY");
  const char* wayland = getenv("WAYLAND_DISPLAY");
  if ((!display || !*display) && (!wayland || !*wayland)) {
    error = "no display";
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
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
  float scale = 1;
  float ddpi = 0, hdpi = 0, vdpi = 0;
  if (SDL_GetDisplayDPI(0, &ddpi, &hdpi, &vdpi) == 0 && hdpi > 0) scale = std::clamp(hdpi / 96.f, 1.f, 3.f);
  if (const char* gs = getenv("GDK_SCALE")) scale = std::max(scale, float(std::atof(gs)));
  int h = int(960 * scale), w = int(540 * scale);
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 100 && h > usable.h - 40) {
    h = usable.h - 40;
    w = h * 9 / 16;
  }
  auto view = std::unique_ptr<WindowView>(new WindowView());
  view->impl_ = std::make_unique<Impl>();
  Impl& im = *view->impl_;
  im.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!im.window) {
    error = SDL_GetError();
    return nullptr;
  }
  TLOGD("stage", "window made after %u ms", SDL_GetTicks());
  im.renderer = SDL_CreateRenderer(im.window, -1, SDL_RENDERER_ACCELERATED);
  if (!im.renderer) im.renderer = SDL_CreateRenderer(im.window, -1, SDL_RENDERER_SOFTWARE);
  if (!im.renderer) {
    error = SDL_GetError();
    return nullptr;
  }
  im.frame = SDL_CreateTexture(im.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               int(kDesignWidth), int(kDesignHeight));
  if (!im.frame) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(im.renderer, &info) == 0)
    TLOGD("stage", "window renderer %s ready after %u ms", info.name, SDL_GetTicks());
  return view;
}

WindowView::~WindowView() {
  if (!impl_) return;
  if (impl_->frame) SDL_DestroyTexture(impl_->frame);
  if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void WindowView::setTitle(const std::string& title) {
  if (impl_ && impl_->window) SDL_SetWindowTitle(impl_->window, title.c_str());
}

bool WindowView::handle(const SDL_Event& e, const Events& events) {
  InputDispatcher& input = Director::instance().input();
  auto design = [&](int x, int y) {
    int w = 1, h = 1;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return Vec2(float(x) * kDesignWidth / float(std::max(1, w)),
                (1.f - float(y) / float(std::max(1, h))) * kDesignHeight);
  };
  switch (e.type) {
    case SDL_QUIT:
      if (events.quit) events.quit();
      return false;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) {
        impl_->mouseDown = true;
        SDL_CaptureMouse(SDL_TRUE);
        input.touchDown(design(e.button.x, e.button.y));
      }
      return false;
    case SDL_MOUSEMOTION:
      if (impl_->mouseDown) input.touchMove(design(e.motion.x, e.motion.y));
      return false;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && impl_->mouseDown) {
        impl_->mouseDown = false;
        SDL_CaptureMouse(SDL_FALSE);
        input.touchUp(design(e.button.x, e.button.y));
      }
      return false;
    case SDL_KEYDOWN:
      if (!e.key.repeat) {
        Key k = keyOf(e.key.keysym.sym);
        if (k != Key::Unknown) input.keyDown(k);
      }
      return false;
    case SDL_KEYUP: {
      Key k = keyOf(e.key.keysym.sym);
      if (k != Key::Unknown) input.keyUp(k);
      return false;
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          if (events.background) events.background();
          return false;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          if (events.foreground) events.foreground();
          return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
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

void WindowView::present(SDL_Surface* canvas) {
  if (!canvas) return;
  SDL_UpdateTexture(impl_->frame, nullptr, canvas->pixels, canvas->pitch);
  SDL_SetRenderDrawColor(impl_->renderer, 0, 0, 0, 255);
  SDL_RenderClear(impl_->renderer);
  SDL_RenderCopy(impl_->renderer, impl_->frame, nullptr, nullptr);
  SDL_RenderPresent(impl_->renderer);
}

}  // namespace stage
