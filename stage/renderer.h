#pragma once
// What nodes draw through. Everything is triangles in design units (y up): textured ones for
// pictures and text, plain ones for shapes, each vertex carrying a colour that tints and fades.
// Clipping is a layer: the content between beginClip/beginClipStencil is gathered apart, the
// stencil drawn after it decides where the content shows, and endClip puts the result on the
// picture below.
#include <cstdint>
#include <vector>

#include "stage/damage_region.h"
#include "stage/geometry.h"

struct SDL_Surface;

namespace stage {

class Texture;

struct Vertex {
  Vec2 pos;       // design units
  Color4B color;  // multiplies the texture colour (or is the colour when there is no texture)
  Vec2 uv;        // 0..1 across the texture, v downward (the picture file's order)
};

enum class RenderBlend { Normal, Additive };

class Renderer {
 public:
  Renderer();
  virtual ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Tells every live renderer that a texture is going away (Texture's destructor calls it).
  static void textureGone(Texture* texture);

  // Pixels of the picture drawn into.
  virtual int pixelWidth() const = 0;
  virtual int pixelHeight() const = 0;

  // Clears the picture, or only the clip while one is set.
  virtual void beginFrame(Color4B clear) = 0;
  // texture may be null for plain coloured triangles. indices may be null (then every three
  // vertices make a triangle).
  void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount, RenderBlend blend = RenderBlend::Normal);
  // A quad of a texture rectangle: corners in design units given as the four transformed
  // corners bottom-left, bottom-right, top-right, top-left; uv rectangle in 0..1.
  void drawQuad(Texture* texture, const Vec2 corners[4], Rect uv, Color4B color,
                RenderBlend blend = RenderBlend::Normal);

  virtual void beginClip() = 0;
  virtual void beginClipStencil() = 0;
  virtual void endClip(bool inverted, float alphaThreshold) = 0;

  virtual void endFrame() = 0;
  // The finished picture (ARGB8888, pixelWidth x pixelHeight), owned by the renderer; nullptr
  // for renderers that only measure.
  virtual SDL_Surface* frameSurface() = 0;

  // A texture is going away: drop the copy uploaded from it.
  virtual void forgetTexture(Texture* texture) = 0;

  // Number of draw calls in the last frame (for benchmarks and tests of culling).
  int drawCalls() const { return drawCalls_; }

  // --- drawing part of the picture ---------------------------------------------------------
  // While a clip is set, no pixel outside it changes, and subtrees whose bounds miss it are
  // skipped. Pixels inside come out exactly as a whole frame would draw them.
  void setClip(const PixelRect& clip);
  void clearClip() { clipped_ = false; }
  bool clipped() const { return clipped_; }
  const PixelRect& clip() const { return clip_; }
  // Narrows the clip to an upright rectangle (design units) until the matching popClip: the
  // pixels whose centres lie inside, as a stencil of that rectangle would let through, without
  // drawing one.
  void pushClipRect(const Rect& rect);
  void popClip();

  // --- bounds of what is drawn -------------------------------------------------------------
  // A renderer that records bounds tells the nodes it draws where their pixels went (canvas
  // pixels, a pixel of margin on every side), which is how a later change knows what to redraw.
  // Only the director's canvas (and its measuring twin) record.
  void setRecordsBounds(bool on) { records_ = on; }
  bool recordsBounds() const { return records_; }
  // Bounds are nested: what is drawn between begin and end is returned by end and also counts
  // for the enclosing level.
  void beginBounds();
  PixelRect endBounds();
  // Adds bounds drawn earlier (a subtree skipped in this pass) to the current level.
  void addBounds(const PixelRect& r);
  // Whether a subtree that drew within bounds last time can be skipped in this pass.
  bool skips(const PixelRect& bounds) const { return clipped_ && forced_ == 0 && !bounds.intersects(clip_); }
  // Inside a subtree whose bounds are being found out anew, nothing is skipped.
  void forceVisits(bool on) { forced_ += on ? 1 : -1; }

 protected:
  // The drawing itself, called only for draws that can change a pixel inside the clip.
  virtual void paintTriangles(Texture* texture, const Vertex* vertices, int vertexCount,
                              const int* indices, int indexCount, RenderBlend blend) = 0;
  // Renderers may draw upright quads faster than triangles; the default makes two triangles.
  virtual void paintQuad(Texture* texture, const Vec2 corners[4], Rect uv, Color4B color, RenderBlend blend);

  // Canvas pixels touched by design-unit points, with the margin.
  PixelRect pixelBounds(const Vec2* points, int count, size_t stride) const;

  int drawCalls_ = 0;

 private:
  // Notes what a draw may touch; false when it cannot change a pixel inside the clip.
  bool note(const PixelRect& box);

  bool clipped_ = false;
  PixelRect clip_;
  std::vector<std::pair<bool, PixelRect>> clipStack_;
  bool records_ = false;
  int forced_ = 0;
  std::vector<PixelRect> bounds_;
};

}  // namespace stage
