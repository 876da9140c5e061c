#pragma once
// What nodes draw through. Everything is triangles in design units (y up): textured ones for
// pictures and text, plain ones for shapes, each vertex carrying a colour that tints and fades.
// Clipping is a layer: the content between beginClip/beginClipStencil is gathered apart, the
// stencil drawn after it decides where the content shows, and endClip puts the result on the
// picture below.
#include <cstdint>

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

  virtual void beginFrame(Color4B clear) = 0;
  // texture may be null for plain coloured triangles. indices may be null (then every three
  // vertices make a triangle).
  virtual void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount,
                             const int* indices, int indexCount,
                             RenderBlend blend = RenderBlend::Normal) = 0;
  // A quad of a texture rectangle: corners in design units given as the four transformed
  // corners bottom-left, bottom-right, top-right, top-left; uv rectangle in 0..1.
  // Renderers may draw upright quads faster than triangles; the default makes two triangles.
  virtual void drawQuad(Texture* texture, const Vec2 corners[4], Rect uv, Color4B color,
                        RenderBlend blend = RenderBlend::Normal);

  virtual void beginClip() = 0;
  virtual void beginClipStencil() = 0;
  virtual void endClip(bool inverted, float alphaThreshold) = 0;

  virtual void endFrame() = 0;
  // The finished picture (ARGB8888, pixelWidth x pixelHeight), owned by the renderer.
  virtual SDL_Surface* frameSurface() = 0;

  // A texture is going away: drop the copy uploaded from it.
  virtual void forgetTexture(Texture* texture) = 0;

  // Number of draw calls in the last frame (for benchmarks and tests of culling).
  int drawCalls() const { return drawCalls_; }

 protected:
  int drawCalls_ = 0;
};

}  // namespace stage
