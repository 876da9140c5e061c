/*
 * Draws the demo's pictures in memory, so that no image files are needed, and puts them in the
 * texture cache under file-like names. The tile and the two button states are gradient rectangles
 * computed pixel by pixel; the digit strip is rendered from a font, one cell per digit.
 * Registration has to come before anything looks these names up.
 */
#include "desktop/demo_pictures.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "stage/font_cache.h"
#include "stage/texture.h"

namespace desktop {

namespace {
using stage::Color4B;

// Filling with 0 makes every pixel fully transparent, so whatever is not painted later stays
// see-through.
SDL_Surface* blank(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, 0);
  return s;
}

// Anti-aliased rounded rectangle with a vertical gradient from top to bottom colour.
SDL_Surface* roundedRect(int w, int h, float radius, Color4B top, Color4B bottom, float border,
                         Color4B borderColor) {
  SDL_Surface* s = blank(w, h);
  auto* px = static_cast<uint32_t*>(s->pixels);
  // The pitch is in bytes and a pixel takes four, so this is the row step in pixels, which may
  // exceed the width.
  int pitch = s->pitch / 4;
  for (int y = 0; y < h; ++y) {
    // Runs from 0 in the top row to 1 in the bottom one; the max avoids dividing by zero when the
    // height is 1.
    float t = float(y) / float(std::max(1, h - 1));
    for (int x = 0; x < w; ++x) {
      // Signed distance to the rounded rectangle (negative inside).
      float cx = std::clamp(float(x) + 0.5f, radius, float(w) - radius);
      // The nearest point of the rectangle shrunk by the radius. The radius may be at most half of
      // each side, since clamp needs its low bound not above the high one; the buttons, 96 high
      // with radius 48, are just at that limit.
      float cy = std::clamp(float(y) + 0.5f, radius, float(h) - radius);
      float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) - radius;
      // Fades over one pixel across the outline: d = -0.5 is fully covered, 0 is half and 0.5 is
      // empty.
      float cover = std::clamp(0.5f - d, 0.f, 1.f);
      if (cover <= 0) continue;
      Color4B c(uint8_t(top.r + (bottom.r - top.r) * t), uint8_t(top.g + (bottom.g - top.g) * t),
                uint8_t(top.b + (bottom.b - top.b) * t), uint8_t(top.a + (bottom.a - top.a) * t));
      if (border > 0) {
        // The same one-pixel fade on the inner side of the border: with a border of 6, d = -6.5
        // gives 0, -6 gives 0.5 and -5.5 gives 1.
        float edge = std::clamp(d + border + 0.5f, 0.f, 1.f);
        c.r = uint8_t(c.r + (borderColor.r - c.r) * edge);
        c.g = uint8_t(c.g + (borderColor.g - c.g) * edge);
        c.b = uint8_t(c.b + (borderColor.b - c.b) * edge);
      }
      // Coverage scales only the alpha; the colour channels are not premultiplied.
      uint32_t a = uint32_t(float(c.a) * cover);
      px[y * pitch + x] = a << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
    }
  }
  return s;
}

void add(const char* name, SDL_Surface* s) {
  if (s) stage::TextureCache::instance().add(name, stage::Texture::createFromSurface(s, name));
}

SDL_Surface* digitStrip() {
  SDL_Surface* strip = blank(kDigitWidth * 10, kDigitHeight);
  TTF_Font* outline = stage::openFont(stage::FontKey{"", 52, true, 3});
  TTF_Font* font = stage::openFont(stage::FontKey{"", 52, true, 0});
  // Without this font the strip is returned blank, so the picture's name still gets registered.
  if (!font) return strip;
  for (int i = 0; i < 10; ++i) {
    char text[2] = {char('0' + i), 0};
    SDL_Rect cell{i * kDigitWidth, 0, kDigitWidth, kDigitHeight};
    auto put = [&](TTF_Font* f, SDL_Color col, int shift) {
      if (!f) return;
      SDL_Surface* g = TTF_RenderUTF8_Blended(f, text, col);
      if (!g) return;
      // Both passes centre their glyph in the cell, which keeps them aligned although their sizes
      // may differ.
      SDL_Rect at{cell.x + (kDigitWidth - g->w) / 2 + shift, cell.y + (kDigitHeight - g->h) / 2 + shift, g->w, g->h};
      SDL_SetSurfaceBlendMode(g, SDL_BLENDMODE_BLEND);
      // Confines the glyph to its own cell, so a wide one does not spill into the neighbouring
      // digit.
      SDL_SetClipRect(strip, &cell);
      SDL_BlitSurface(g, nullptr, strip, &at);
      SDL_FreeSurface(g);
    };
    // The order matters: the second pass is painted over the first, leaving the dark colour
    // visible only around the digit.
    put(outline, SDL_Color{90, 50, 10, 255}, 0);
    put(font, SDL_Color{255, 200, 60, 255}, 0);
  }
  SDL_SetClipRect(strip, nullptr);
  return strip;
}
}  // namespace

void registerDemoPictures() {
  add("demo/tile.png", roundedRect(160, 160, 32, Color4B(80, 200, 190, 255), Color4B(40, 90, 200, 255), 6,
                                   Color4B(255, 255, 255, 255)));
  add("demo/button.png", roundedRect(360, 96, 48, Color4B(110, 200, 90, 255), Color4B(60, 150, 60, 255), 4,
                                     Color4B(240, 255, 240, 255)));
  add("demo/button_down.png", roundedRect(360, 96, 48, Color4B(60, 140, 50, 255),
                                          Color4B(40, 100, 40, 255), 4, Color4B(200, 230, 200, 255)));
  add("demo/digits.png", digitStrip());
}

}  // namespace desktop
