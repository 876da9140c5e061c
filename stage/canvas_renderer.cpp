/*
 * Draws triangles, quads and nested clips into a CPU-side canvas surface. Each paint call picks
 * its target through current(): the canvas, or the content or stencil layer of the innermost open
 * clip. Pictures are drawn from premultiplied copies cached per texture, and upright quads that
 * need scaling or mirroring from a second cache of ready-made copies. A frame runs from beginFrame
 * to endFrame. In between, a clip goes beginClip, content, beginClipStencil, stencil, endClip, and
 * endClip masks the content and blends it into the layer below.
 */
#include "stage/canvas_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "stage/pixel_blit.h"
#include "stage/texture.h"
#include "stage/triangle_fill.h"
#include "util/log.h"

namespace stage {

namespace {

// The blend mode is switched off so that SDL_BlitSurface from such a surface copies pixels, alpha
// included, instead of mixing them with the destination. Returns null when SDL cannot make the
// surface, and callers check for that.
SDL_Surface* makeSurface(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s) SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  return s;
}

// Borrows the surface's memory, so the view must not outlive it. SDL gives the pitch in bytes and
// a View counts pixels, hence the division by 4.
pixels::View view(SDL_Surface* s) {
  return pixels::View{static_cast<uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4};
}

// The part a of a picture, as a picture of its own (a lies inside v).
pixels::View part(pixels::View v, const PixelRect& a) {
  // The stride stays that of the whole picture, so rows still line up: with a stride of 100, a
  // part starting at x 10, y 2 begins 210 pixels in.
  return pixels::View{v.px + size_t(a.y0) * size_t(v.stride) + size_t(a.x0), a.x1 - a.x0, a.y1 - a.y0, v.stride};
}

// A picture scaled or mirrored for one size on screen, kept while it is in use.
struct PreparedKey {
  const Texture* texture;
  // With the version in the key, a changed texture misses its old copies; those are no longer
  // found and age out in trimPrepared.
  uint64_t version;
  int sx, sy, sw, sh, dw, dh, flip;
  bool operator==(const PreparedKey&) const = default;
};
struct PreparedHash {
  size_t operator()(const PreparedKey& k) const {
    size_t h = std::hash<const void*>()(k.texture) ^ (k.version * 0x9e3779b97f4a7c15ull);
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.dw, k.dh, k.flip}) h = h * 1000003u ^ size_t(v);
    return h;
  }
};
// The map entry owns its surface through a plain pointer, so whoever erases an entry must free the
// surface and lower preparedBytes first.
struct Prepared {
  SDL_Surface* surface = nullptr;
  uint64_t lastUsed = 0;
};

// Enforced only at the end of a frame, so a single frame may go over it. At 4 bytes a pixel it
// holds about 16.7 million pixels.
constexpr size_t kPreparedBudget = 64u << 20;  // bytes of scaled copies kept
constexpr uint64_t kPreparedFrames = 120;      // frames a scaled copy survives unused

}  // namespace

struct CanvasRenderer::Impl {
  struct Target {
    SDL_Surface* surface = nullptr;
    // Pixels touched since the layer was last cleared, so clearing and masking a clip layer
    // costs what was drawn into it, not the whole screen.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Only pixels inside area (the clip, or the whole picture) can have changed.
    void touch(double ax, double ay, double bx, double by, const PixelRect& area) {
      if (!surface) return;
      // Clamped while still a double, because converting a value outside int's range is undefined.
      auto at = [](double v, int lo, int hi) { return int(std::clamp(v, double(lo), double(hi))); };
      int nx0 = at(std::floor(ax), area.x0, area.x1), ny0 = at(std::floor(ay), area.y0, area.y1);
      // The far edge gets one spare pixel: 20.2 becomes 21 + 1 = 22, exclusive. Too large a box
      // only costs time, while too small a one would leave drawn pixels uncleared and unmasked.
      int nx1 = at(std::ceil(bx) + 1, area.x0, area.x1), ny1 = at(std::ceil(by) + 1, area.y0, area.y1);
      if (nx0 >= nx1 || ny0 >= ny1) return;
      // An empty box is replaced, not united, otherwise its zero corner would stretch the result
      // to the canvas origin.
      if (x0 >= x1 || y0 >= y1) {
        x0 = nx0, y0 = ny0, x1 = nx1, y1 = ny1;
        return;
      }
      x0 = std::min(x0, nx0), y0 = std::min(y0, ny0), x1 = std::max(x1, nx1), y1 = std::max(y1, ny1);
    }
    bool touched() const { return x0 < x1 && y0 < y1; }
    // Leaves the surface fully transparent, provided every draw into it was reported through
    // touch.
    void clearTouched() {
      if (surface && touched()) pixels::setRect(view(surface), PixelRect{x0, y0, x1, y1}, 0);
      x0 = y0 = x1 = y1 = 0;
    }
  };
  // The premultiplied copy of a texture and the texture version it was made from.
  struct TexData {
    SDL_Surface* premul = nullptr;
    uint64_t version = 0;
  };
  // The two layers of one open clip, both as large as the canvas, so positions are the same in
  // every layer.
  struct ClipLevel {
    Target content, stencil;
  };

  CanvasRenderer* self = nullptr;
  int w = 0, h = 0;
  // Canvas pixels per design unit, across and down.
  float sx = 1, sy = 1;
  Target canvas;
  // Grows to the deepest nesting seen and is then reused; depth says how many levels are open now.
  // Level n lives at index n - 1.
  std::vector<ClipLevel> levels;
  int depth = 0;
  bool inStencil = false;
  // Keyed by address, and the destructor writes to the textures still listed, so forgetTexture
  // must be called before a texture is destroyed.
  std::unordered_map<Texture*, TexData> textures;
  std::unordered_map<PreparedKey, Prepared, PreparedHash> prepared;
  size_t preparedBytes = 0;
  uint64_t frame = 0;
  // Scratch space for paintTriangles, kept between calls to save an allocation each time.
  std::vector<pixels::Corner> corners;

  // Where this pass may change pixels.
  PixelRect area() const { return self->clipped() ? self->clip() : PixelRect{0, 0, w, h}; }

  // The reference holds only until beginClip, which may resize levels and move the targets.
  Target& current() {
    if (depth == 0) return canvas;
    ClipLevel& l = levels[size_t(depth - 1)];
    return inStencil ? l.stencil : l.content;
  }

  TexData& data(Texture* t) {
    TexData& d = textures[t];
    t->rendererOwner = self;
    return d;
  }

  // Converts again only when the texture's version has moved on, and allocates again only when its
  // size has changed. If the allocation fails, premul stays null and the next call tries anew. The
  // result belongs to the cache.
  SDL_Surface* premultiplied(Texture* t) {
    TexData& d = data(t);
    if (d.premul && d.version == t->version()) return d.premul;
    if (!d.premul || d.premul->w != t->width() || d.premul->h != t->height()) {
      if (d.premul) SDL_FreeSurface(d.premul);
      d.premul = makeSurface(t->width(), t->height());
      if (!d.premul) return nullptr;
    }
    SDL_Surface* src = t->surface();
    // Row by row, since the two surfaces may pad their rows differently.
    for (int y = 0; y < src->h; ++y)
      pixels::premultiply(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + y * src->pitch),
                          reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(d.premul->pixels) + y * d.premul->pitch),
                          src->w);
    d.version = t->version();
    return d.premul;
  }

  void dropTexture(Texture* t) {
    auto it = textures.find(t);
    if (it != textures.end()) {
      if (it->second.premul) SDL_FreeSurface(it->second.premul);
      textures.erase(it);
    }
    // The texture is just one part of the key, so its copies at various sizes can only be found by
    // walking the whole map.
    for (auto p = prepared.begin(); p != prepared.end();) {
      if (p->first.texture == t) {
        preparedBytes -= size_t(p->second.surface->pitch) * size_t(p->second.surface->h);
        SDL_FreeSurface(p->second.surface);
        p = prepared.erase(p);
      } else {
        ++p;
      }
    }
  }

  // The picture part stretched (bilinear) and mirrored to the size it has on screen.
  SDL_Surface* prepare(Texture* t, SDL_Surface* premul, const SDL_Rect& src, int dw, int dh, int flip) {
    PreparedKey key{t, t->version(), src.x, src.y, src.w, src.h, dw, dh, flip};
    auto it = prepared.find(key);
    if (it != prepared.end()) {
      it->second.lastUsed = frame;
      return it->second.surface;
    }
    SDL_Surface* out = makeSurface(dw, dh);
    if (!out) return nullptr;
    SDL_Rect whole{0, 0, dw, dh};
    SDL_Rect from = src;
    // Same size means the caller needs only the mirroring below, so a plain copy will do.
    if (src.w == dw && src.h == dh) {
      SDL_BlitSurface(premul, &from, out, &whole);
    } else {
      // Our own bilinear stretch, not SDL's: SDL's takes a vector path where the processor has
      // one, whose rounding differs from its plain path (the web build's), by a shade.
      const int pitch = premul->pitch / 4;
      const pixels::View part{static_cast<uint32_t*>(premul->pixels) + size_t(src.y) * size_t(pitch) + size_t(src.x),
                              src.w, src.h, pitch};
      pixels::stretch(part, pixels::View{static_cast<uint32_t*>(out->pixels), dw, dh, out->pitch / 4},
                      PixelRect{0, 0, dw, dh}, true);
    }
    auto* px = static_cast<uint32_t*>(out->pixels);
    int stride = out->pitch / 4;
    if (flip & SDL_FLIP_HORIZONTAL)
      for (int y = 0; y < dh; ++y) std::reverse(px + y * stride, px + y * stride + dw);
    // Swaps each row with its opposite and stops halfway: with 5 rows, 0 and 4 then 1 and 3 change
    // places and row 2 stays. Going on to the end would swap them back.
    if (flip & SDL_FLIP_VERTICAL)
      for (int y = 0; y < dh / 2; ++y) std::swap_ranges(px + y * stride, px + y * stride + dw, px + (dh - 1 - y) * stride);
    prepared[key] = Prepared{out, frame};
    preparedBytes += size_t(out->pitch) * size_t(out->h);
    return out;
  }

  // First drops copies by age, then the least recently used until the rest fits the budget. At
  // frame 200 a copy last used in frame 79 goes (121 > 120) and one from frame 80 stays.
  void trimPrepared() {
    for (auto p = prepared.begin(); p != prepared.end();) {
      bool old = frame - p->second.lastUsed > kPreparedFrames;
      if (old) {
        preparedBytes -= size_t(p->second.surface->pitch) * size_t(p->second.surface->h);
        SDL_FreeSurface(p->second.surface);
        p = prepared.erase(p);
      } else {
        ++p;
      }
    }
    while (preparedBytes > kPreparedBudget && !prepared.empty()) {
      auto oldest = prepared.begin();
      for (auto p = prepared.begin(); p != prepared.end(); ++p)
        if (p->second.lastUsed < oldest->second.lastUsed) oldest = p;
      preparedBytes -= size_t(oldest->second.surface->pitch) * size_t(oldest->second.surface->h);
      SDL_FreeSurface(oldest->second.surface);
      prepared.erase(oldest);
    }
  }

  static void freeTarget(Target& t) {
    if (t.surface) SDL_FreeSurface(t.surface);
    t = Target{};
  }
};

// A failed surface is only logged here: ok() then answers false, and the paint and clip calls
// return without drawing.
CanvasRenderer::CanvasRenderer(int pixelWidth, int pixelHeight) : impl_(std::make_unique<Impl>()) {
  impl_->self = this;
  impl_->w = pixelWidth;
  impl_->h = pixelHeight;
  impl_->sx = float(pixelWidth) / kDesignWidth;
  impl_->sy = float(pixelHeight) / kDesignHeight;
  impl_->canvas.surface = makeSurface(pixelWidth, pixelHeight);
  if (!impl_->canvas.surface) TLOGE("stage", "cannot make the drawing surface: %s", SDL_GetError());
}

CanvasRenderer::~CanvasRenderer() {
  for (auto& [t, d] : impl_->textures) {
    // The mark is cleared only if it still names this renderer; another one may have taken the
    // texture over since.
    if (t->rendererOwner == this) t->rendererOwner = nullptr;
    if (d.premul) SDL_FreeSurface(d.premul);
  }
  for (auto& [k, p] : impl_->prepared) SDL_FreeSurface(p.surface);
  for (auto& l : impl_->levels) {
    Impl::freeTarget(l.content);
    Impl::freeTarget(l.stencil);
  }
  Impl::freeTarget(impl_->canvas);
}

bool CanvasRenderer::ok() const { return impl_->canvas.surface != nullptr; }
int CanvasRenderer::pixelWidth() const { return impl_->w; }
int CanvasRenderer::pixelHeight() const { return impl_->h; }

void CanvasRenderer::forgetTexture(Texture* t) { impl_->dropTexture(t); }

void CanvasRenderer::beginFrame(Color4B clear) {
  drawCalls_ = 0;
  ++impl_->frame;
  // Forgets any clip left open, so that drawing starts on the canvas itself.
  impl_->depth = 0;
  impl_->inStencil = false;
  if (!impl_->canvas.surface) return;
  // Our own fill, not SDL's: SDL built for the web fills a pixel at a time, a sixth of a whole
  // frame there.
  SDL_SetClipRect(impl_->canvas.surface, nullptr);
  // Only area() is filled, so when a clip is set the pixels outside it keep the previous picture.
  // The canvas is always opaque, whatever alpha the clear colour has: (16, 32, 48) gives
  // 0xff102030.
  pixels::setRect(view(impl_->canvas.surface), impl_->area(),
                  0xff000000u | uint32_t(clear.r) << 16 | uint32_t(clear.g) << 8 | clear.b);
}

void CanvasRenderer::paintTriangles(Texture* texture, const Vertex* vertices, int vertexCount,
                                    const int* indices, int indexCount, RenderBlend blend) {
  if (vertexCount <= 0) return;
  Impl::Target& target = impl_->current();
  if (!target.surface) return;
  pixels::View picture;
  if (texture) {
    SDL_Surface* premul = impl_->premultiplied(texture);
    if (!premul) return;
    picture = view(premul);
  }
  auto& v = impl_->corners;
  v.resize(size_t(vertexCount));
  const float sx = impl_->sx, sy = impl_->sy, h = float(impl_->h);
  double bx0 = 1e9, by0 = 1e9, bx1 = -1e9, by1 = -1e9;
  for (int i = 0; i < vertexCount; ++i) {
    const Vertex& s = vertices[i];
    pixels::Corner& c = v[size_t(i)];
    // Design y runs up and canvas y down: on a canvas 600 high with sy 1, y 100 lands at 500.
    c = pixels::Corner{s.pos.x * sx, h - s.pos.y * sy, s.color.r, s.color.g, s.color.b, s.color.a, s.uv.x, s.uv.y};
    bx0 = std::min(bx0, double(c.x));
    by0 = std::min(by0, double(c.y));
    bx1 = std::max(bx1, double(c.x));
    by1 = std::max(by1, double(c.y));
  }
  const PixelRect area = impl_->area();
  // Without this, endClip would leave these pixels out when the target is a clip layer.
  target.touch(bx0, by0, bx1, by1, area);
  // The filler decides every pixel on its own, so a clipped triangle covers exactly the pixels
  // the whole one would inside the clip.
  pixels::fillTriangles(view(target.surface), area, v.data(), vertexCount, indices, indices ? indexCount : 0, picture,
                        blend == RenderBlend::Additive);
  ++drawCalls_;
}

// Corners run bottom left, bottom right, top right, top left for an unturned quad. Quads with
// slanted or quarter-turned edges go to drawTurnedQuad; the rest become a whole-pixel rectangle.
void CanvasRenderer::paintQuad(Texture* texture, const Vec2 c[4], Rect uv, Color4B color,
                               RenderBlend blend) {
  Impl::Target& target = impl_->current();
  if (!target.surface || color.a == 0) return;
  auto same = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
  // Half turns and mirrored quads pass this test too, which is why the edges below are taken with
  // min and max and the mirroring is worked out separately.
  bool upright = same(c[0].y, c[1].y) && same(c[2].y, c[3].y) && same(c[0].x, c[3].x) && same(c[1].x, c[2].x);
  if (!upright) {
    drawTurnedQuad(texture, c, uv, color, blend);
    return;
  }
  const float sx = impl_->sx, sy = impl_->sy, h = float(impl_->h);
  // Kept within a range where whole-pixel sums cannot overflow; the blits clip the rest.
  auto sane = [](float v) { return std::clamp(v, -1e8f, 1e8f); };
  float x0 = sane(std::min(c[0].x, c[1].x) * sx), x1 = sane(std::max(c[0].x, c[1].x) * sx);
  float y0 = sane(h - std::max(c[0].y, c[3].y) * sy), y1 = sane(h - std::min(c[0].y, c[3].y) * sy);
  // Whole pixels, rounded the same way on every edge so neighbours neither overlap nor gap.
  int dx = int(std::lround(x0)), dy = int(std::lround(y0));
  // The size comes from the rounded edges, not from a rounded width: edges 10.4 and 20.6 give dx
  // 10 and dw 21 - 10 = 11, and a neighbour starting at 20.6 begins at 21.
  int dw = int(std::lround(x1)) - dx, dh = int(std::lround(y1)) - dy;
  if (dw <= 0 || dh <= 0) return;
  if (dx >= target.surface->w || dy >= target.surface->h || dx + dw <= 0 || dy + dh <= 0) return;
  bool additive = blend == RenderBlend::Additive;
  // Drawing into the clip's own picture clips every blit to it; positions shift by its corner.
  const PixelRect area = impl_->area();
  pixels::View dst = part(view(target.surface), area);
  ++drawCalls_;
  // Needs canvas positions, so it must come before dx and dy are shifted into the clip's part.
  target.touch(dx, dy, dx + dw, dy + dh, area);
  dx -= area.x0;
  dy -= area.y0;
  if (!texture) {
    pixels::blendFill(dst, dx, dy, dw, dh, color.r, color.g, color.b, color.a, additive);
    return;
  }
  SDL_Surface* premul = impl_->premultiplied(texture);
  if (!premul) return;
  int flip = SDL_FLIP_NONE;
  // Mirrored corners or mirrored texture coordinates both mirror the picture.
  if ((c[1].x < c[0].x) != (uv.size.width < 0)) flip |= SDL_FLIP_HORIZONTAL;
  if ((c[3].y < c[0].y) != (uv.size.height < 0)) flip |= SDL_FLIP_VERTICAL;
  float tw = float(texture->width()), th = float(texture->height());
  // A negative size counts back from its origin: origin 0.5 and width -0.25 on a 256 pixel wide
  // texture give src.x 64 and src.w 64.
  float u0 = std::min(uv.minX(), uv.minX() + uv.size.width), v0 = std::min(uv.minY(), uv.minY() + uv.size.height);
  SDL_Rect src{int(std::lround(u0 * tw)), int(std::lround(v0 * th)),
               int(std::lround(std::fabs(uv.size.width) * tw)), int(std::lround(std::fabs(uv.size.height) * th))};
  // Rounding may reach past the picture's edge, and the blits and the stretch must read only
  // pixels that exist.
  src.w = std::min(src.w, texture->width() - src.x);
  src.h = std::min(src.h, texture->height() - src.y);
  if (src.w <= 0 || src.h <= 0 || src.x < 0 || src.y < 0) return;
  if (src.w == dw && src.h == dh && flip == SDL_FLIP_NONE) {
    pixels::blendImage(dst, dx, dy, view(premul), src.x, src.y, dw, dh, color.r, color.g, color.b, color.a, additive);
    return;
  }
  // Worked out in doubles, as the product could overflow an int. On an 800 by 600 canvas the limit
  // is 1,920,000 pixels, so 1600 by 1200 still gets a copy.
  if (double(dw) * double(dh) > 4.0 * double(impl_->w) * double(impl_->h)) {
    // Blown up far past the screen: not worth a scaled copy; the triangle path clips first.
    Renderer::paintQuad(texture, c, uv, color, blend);
    return;
  }
  // The copy stays the cache's property and must not be freed here.
  SDL_Surface* ready = impl_->prepare(texture, premul, src, dw, dh, flip);
  if (!ready) return;
  pixels::blendImage(dst, dx, dy, view(ready), 0, 0, dw, dh, color.r, color.g, color.b, color.a, additive);
}

// Maps canvas points back to texels with one linear mapping, taken from corners 0, 1 and 3; corner
// 2 counts only for the bounds, so the quad is treated as a parallelogram. The caller has already
// checked the target's surface.
void CanvasRenderer::drawTurnedQuad(Texture* texture, const Vec2 c[4], Rect uv, Color4B color,
                                    RenderBlend blend) {
  Impl::Target& target = impl_->current();
  SDL_Surface* premul = texture ? impl_->premultiplied(texture) : nullptr;
  if (!premul) {
    // Plain turned rectangles are rare (shapes use triangles): the triangle filler does them.
    Renderer::paintQuad(texture, c, uv, color, blend);
    return;
  }
  const double sx = impl_->sx, sy = impl_->sy, h = impl_->h;
  // Corners in canvas pixels (y down).
  double px[4], py[4];
  for (int i = 0; i < 4; ++i) {
    px[i] = c[i].x * sx;
    py[i] = h - c[i].y * sy;
  }
  // Texel positions of corners 0 (u0, v1), 1 (u1, v1) and 3 (u0, v0).
  double tw = texture->width(), th = texture->height();
  double u0 = uv.minX() * tw, u1 = (uv.minX() + uv.size.width) * tw;
  double v0 = uv.minY() * th, v1 = (uv.minY() + uv.size.height) * th;
  // Canvas point = P0 + s*E1 + t*E3 (s along 0->1, t along 0->3); invert for s and t.
  double e1x = px[1] - px[0], e1y = py[1] - py[0], e3x = px[3] - px[0], e3y = py[3] - py[0];
  double det = e1x * e3y - e3x * e1y;
  // det is the signed area of the quad in pixels. Near zero the quad has collapsed to a line, and
  // dividing by it would give useless factors.
  if (std::fabs(det) < 1e-9) return;
  // s = (ax*x + ay*y + a0), t = (bx*x + by*y + b0)
  double ax = e3y / det, ay = -e3x / det, a0 = -(ax * px[0] + ay * py[0]);
  // Example: P0 (50, 80), E1 (0, -10), E3 (-20, 0) give det -200, s = -0.1y + 8 and t = -0.05x +
  // 2.5. Corner 1 at (50, 70) then has s = 1, and corner 3 at (30, 80) has t = 1.
  double bx = -e1y / det, by = e1x / det, b0 = -(bx * px[0] + by * py[0]);
  // Puts s and t into u = u0 + (u1 - u0)s and v = v1 + (v0 - v1)t. Mirrored texture coordinates
  // need no extra care, as they only change the signs.
  pixels::Mapping m{(u1 - u0) * ax, (u1 - u0) * ay, u0 + (u1 - u0) * a0,
                    (v0 - v1) * bx, (v0 - v1) * by, v1 + (v0 - v1) * b0};
  int sx0 = int(std::lround(std::min(u0, u1))), sx1 = int(std::lround(std::max(u0, u1)));
  int sy0 = int(std::lround(std::min(v0, v1))), sy1 = int(std::lround(std::max(v0, v1)));
  double minX = std::min({px[0], px[1], px[2], px[3]}), maxX = std::max({px[0], px[1], px[2], px[3]});
  double minY = std::min({py[0], py[1], py[2], py[3]}), maxY = std::max({py[0], py[1], py[2], py[3]});
  ++drawCalls_;
  const PixelRect area = impl_->area();
  target.touch(minX, minY, maxX, maxY, area);
  auto box = [](double v) { return int(std::clamp(v, -1e9, 1e9)); };
  pixels::blendMapped(view(target.surface), box(std::floor(minX)), box(std::floor(minY)), box(std::ceil(maxX)),
                      box(std::ceil(maxY)), area, view(premul), sx0, sy0, sx1, sy1, m, color.r, color.g, color.b,
                      color.a, blend == RenderBlend::Additive);
}

void CanvasRenderer::beginClip() {
  // Without a canvas no level is opened, and the matching endClip finds depth 0 and returns, so
  // the pair stays balanced.
  if (!impl_->canvas.surface) return;
  ++impl_->depth;
  impl_->inStencil = false;
  if (int(impl_->levels.size()) < impl_->depth) impl_->levels.resize(size_t(impl_->depth));
  auto& lvl = impl_->levels[size_t(impl_->depth - 1)];
  // endClip leaves its pixels behind, so the layers are wiped here before reuse. A layer whose
  // surface could not be made is tried again the next time.
  for (Impl::Target* t : {&lvl.content, &lvl.stencil}) {
    if (!t->surface) {
      t->surface = makeSurface(impl_->w, impl_->h);
      if (t->surface) SDL_FillRect(t->surface, nullptr, 0);
    }
    t->clearTouched();
  }
}

void CanvasRenderer::beginClipStencil() {
  if (impl_->depth > 0) impl_->inStencil = true;
}

void CanvasRenderer::endClip(bool inverted, float alphaThreshold) {
  if (impl_->depth == 0) return;
  auto& lvl = impl_->levels[size_t(impl_->depth - 1)];
  // Lowered before the blend, so that current() below means the layer underneath this clip.
  --impl_->depth;
  impl_->inStencil = false;
  if (!lvl.content.surface || !lvl.stencil.surface) return;
  // The threshold on the 0 to 255 alpha scale, rounded down: 0.5 becomes 127.
  const uint32_t cut = uint32_t(std::clamp(alphaThreshold, 0.f, 1.f) * 255.f);
  SDL_Surface* cs = lvl.content.surface;
  SDL_Surface* ss = lvl.stencil.surface;
  if (!lvl.content.touched()) return;
  // Masking the content's box is enough, since the layer is transparent outside it. Stencil pixels
  // that nothing drew on are 0 there and count as uncovered.
  const int bx0 = lvl.content.x0, by0 = lvl.content.y0, bx1 = lvl.content.x1, by1 = lvl.content.y1;
  for (int y = by0; y < by1; ++y) {
    auto* cp = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(cs->pixels) + y * cs->pitch);
    auto* sp = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(ss->pixels) + y * ss->pitch);
    pixels::maskRow(cp + bx0, sp + bx0, bx1 - bx0, cut, inverted);
  }
  Impl::Target& below = impl_->current();
  if (below.surface) {
    pixels::blendImage(view(below.surface), bx0, by0, view(cs), bx0, by0, bx1 - bx0, by1 - by0, 255, 255, 255,
                       255, false);
    // The layer below may itself be a clip layer, and its own endClip must know about these
    // pixels.
    below.touch(bx0, by0, bx1, by1, impl_->area());
  }
  ++drawCalls_;
}

void CanvasRenderer::endFrame() {
  impl_->depth = 0;
  impl_->inStencil = false;
  // Trimmed only here, when no paint call still holds a surface that prepare returned.
  impl_->trimPrepared();
}

// Still owned by the renderer, and null when the canvas could not be made.
SDL_Surface* CanvasRenderer::frameSurface() { return impl_->canvas.surface; }

}  // namespace stage
