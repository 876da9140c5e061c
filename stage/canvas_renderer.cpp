#include "stage/canvas_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "stage/texture.h"
#include "util/log.h"

namespace stage {

namespace {
SDL_Surface* makeSurface(int w, int h) {
  return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
}
}  // namespace

struct CanvasRenderer::Impl {
  int w = 0, h = 0;
  float sx = 1, sy = 1;
  SDL_Surface* canvas = nullptr;
  SDL_Renderer* r = nullptr;
  std::unordered_set<Texture*> uploaded;
  std::vector<SDL_Vertex> verts;
  // One pair of layers per nesting depth of clipping.
  struct ClipLevel {
    SDL_Texture* content = nullptr;
    SDL_Texture* stencil = nullptr;
  };
  std::vector<ClipLevel> levels;
  int depth = 0;
  std::vector<uint32_t> contentPixels, stencilPixels;

  SDL_Texture* upload(Texture* t) {
    if (t->rendererOwner == this && t->rendererData && t->uploadedVersion == t->version())
      return static_cast<SDL_Texture*>(t->rendererData);
    if (t->rendererOwner == this && t->rendererData) {
      SDL_DestroyTexture(static_cast<SDL_Texture*>(t->rendererData));
      t->rendererData = nullptr;
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r, t->surface());
    if (!tex) {
      TLOGE("stage", "cannot upload picture %s: %s", t->name().c_str(), SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    t->rendererData = tex;
    t->rendererOwner = owner;
    t->uploadedVersion = t->version();
    uploaded.insert(t);
    return tex;
  }
  void* owner = nullptr;

  SDL_Texture* layer(SDL_Texture*& slot) {
    if (!slot) {
      slot = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
      if (slot) SDL_SetTextureBlendMode(slot, SDL_BLENDMODE_BLEND);
    }
    return slot;
  }
  SDL_Texture* targetBelow() const { return depth > 1 ? levels[size_t(depth - 2)].content : nullptr; }
};

CanvasRenderer::CanvasRenderer(int pixelWidth, int pixelHeight) : impl_(std::make_unique<Impl>()) {
  impl_->w = pixelWidth;
  impl_->h = pixelHeight;
  impl_->sx = float(pixelWidth) / kDesignWidth;
  impl_->sy = float(pixelHeight) / kDesignHeight;
  impl_->owner = this;
  impl_->canvas = makeSurface(pixelWidth, pixelHeight);
  if (impl_->canvas) impl_->r = SDL_CreateSoftwareRenderer(impl_->canvas);
  if (!impl_->r) TLOGE("stage", "cannot make the drawing surface: %s", SDL_GetError());
  if (impl_->r) SDL_SetRenderDrawBlendMode(impl_->r, SDL_BLENDMODE_BLEND);
}

CanvasRenderer::~CanvasRenderer() {
  for (Texture* t : impl_->uploaded) {
    t->rendererData = nullptr;
    t->rendererOwner = nullptr;
  }
  for (auto& l : impl_->levels) {
    if (l.content) SDL_DestroyTexture(l.content);
    if (l.stencil) SDL_DestroyTexture(l.stencil);
  }
  if (impl_->r) SDL_DestroyRenderer(impl_->r);  // frees the uploaded copies too
  if (impl_->canvas) SDL_FreeSurface(impl_->canvas);
}

bool CanvasRenderer::ok() const { return impl_->r != nullptr; }
int CanvasRenderer::pixelWidth() const { return impl_->w; }
int CanvasRenderer::pixelHeight() const { return impl_->h; }

void CanvasRenderer::forgetTexture(Texture* t) {
  if (t->rendererData && impl_->r) SDL_DestroyTexture(static_cast<SDL_Texture*>(t->rendererData));
  t->rendererData = nullptr;
  t->rendererOwner = nullptr;
  impl_->uploaded.erase(t);
}

void CanvasRenderer::beginFrame(Color4B clear) {
  drawCalls_ = 0;
  if (!impl_->r) return;
  impl_->depth = 0;
  SDL_SetRenderTarget(impl_->r, nullptr);
  SDL_SetRenderDrawColor(impl_->r, clear.r, clear.g, clear.b, 255);
  SDL_RenderClear(impl_->r);
}

void CanvasRenderer::drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount,
                                   const int* indices, int indexCount, RenderBlend blend) {
  if (!impl_->r || vertexCount <= 0) return;
  SDL_Texture* tex = nullptr;
  if (texture) {
    tex = impl_->upload(texture);
    if (!tex) return;
    SDL_SetTextureBlendMode(tex, blend == RenderBlend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  } else {
    SDL_SetRenderDrawBlendMode(impl_->r,
                               blend == RenderBlend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  }
  auto& v = impl_->verts;
  v.resize(size_t(vertexCount));
  const float sx = impl_->sx, sy = impl_->sy, h = float(impl_->h);
  for (int i = 0; i < vertexCount; ++i) {
    const Vertex& s = vertices[i];
    v[size_t(i)].position = SDL_FPoint{s.pos.x * sx, h - s.pos.y * sy};
    v[size_t(i)].color = SDL_Color{s.color.r, s.color.g, s.color.b, s.color.a};
    v[size_t(i)].tex_coord = SDL_FPoint{s.uv.x, s.uv.y};
  }
  SDL_RenderGeometry(impl_->r, tex, v.data(), vertexCount, indices, indices ? indexCount : 0);
  ++drawCalls_;
}

void CanvasRenderer::beginClip() {
  if (!impl_->r) return;
  ++impl_->depth;
  if (int(impl_->levels.size()) < impl_->depth) impl_->levels.resize(size_t(impl_->depth));
  SDL_Texture* content = impl_->layer(impl_->levels[size_t(impl_->depth - 1)].content);
  SDL_SetRenderTarget(impl_->r, content);
  SDL_SetRenderDrawColor(impl_->r, 0, 0, 0, 0);
  SDL_RenderClear(impl_->r);
}

void CanvasRenderer::beginClipStencil() {
  if (!impl_->r || impl_->depth == 0) return;
  SDL_Texture* stencil = impl_->layer(impl_->levels[size_t(impl_->depth - 1)].stencil);
  SDL_SetRenderTarget(impl_->r, stencil);
  SDL_SetRenderDrawColor(impl_->r, 0, 0, 0, 0);
  SDL_RenderClear(impl_->r);
}

void CanvasRenderer::endClip(bool inverted, float alphaThreshold) {
  if (!impl_->r || impl_->depth == 0) return;
  auto& lvl = impl_->levels[size_t(impl_->depth - 1)];
  const int w = impl_->w, h = impl_->h;
  auto& cp = impl_->contentPixels;
  auto& sp = impl_->stencilPixels;
  cp.resize(size_t(w) * size_t(h));
  sp.resize(size_t(w) * size_t(h));
  SDL_SetRenderTarget(impl_->r, lvl.stencil);
  SDL_RenderReadPixels(impl_->r, nullptr, SDL_PIXELFORMAT_ARGB8888, sp.data(), w * 4);
  SDL_SetRenderTarget(impl_->r, lvl.content);
  SDL_RenderReadPixels(impl_->r, nullptr, SDL_PIXELFORMAT_ARGB8888, cp.data(), w * 4);
  const uint32_t cut = uint32_t(std::clamp(alphaThreshold, 0.f, 1.f) * 255.f);
  for (size_t i = 0, n = cp.size(); i < n; ++i) {
    uint32_t c = cp[i];
    uint32_t ca = c >> 24;
    if (ca == 0) continue;
    uint32_t sa = sp[i] >> 24;
    uint32_t cover;
    if (cut > 0)
      cover = sa > cut ? 255 : 0;
    else
      cover = sa;
    if (inverted) cover = 255 - cover;
    // Drawing onto a transparent layer leaves colours multiplied by their alpha; undo that so
    // the layer blends like the content would have.
    uint32_t r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
    if (ca < 255) {
      r = std::min(255u, r * 255 / ca);
      g = std::min(255u, g * 255 / ca);
      b = std::min(255u, b * 255 / ca);
    }
    uint32_t a = ca * cover / 255;
    cp[i] = (a << 24) | (r << 16) | (g << 8) | b;
  }
  SDL_UpdateTexture(lvl.content, nullptr, cp.data(), w * 4);
  --impl_->depth;
  SDL_SetRenderTarget(impl_->r, impl_->depth > 0 ? impl_->levels[size_t(impl_->depth - 1)].content : nullptr);
  SDL_RenderCopy(impl_->r, lvl.content, nullptr, nullptr);
  ++drawCalls_;
}

void CanvasRenderer::endFrame() {
  if (impl_->r) SDL_RenderFlush(impl_->r);
}

SDL_Surface* CanvasRenderer::frameSurface() {
  if (impl_->r) SDL_RenderFlush(impl_->r);
  return impl_->canvas;
}

}  // namespace stage
