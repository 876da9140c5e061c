#pragma once
// The renderer of every mode: our own pixel loops drawing into an off-screen picture of the
// design size. Headless runs keep that picture for screenshots; a window shows the same picture
// scaled to its size, so what a test sees is exactly what a player sees.
#include <memory>

#include "stage/renderer.h"

namespace stage {

class CanvasRenderer : public Renderer {
 public:
  CanvasRenderer(int pixelWidth = int(kDesignWidth), int pixelHeight = int(kDesignHeight));
  ~CanvasRenderer() override;
  bool ok() const;

  int pixelWidth() const override;
  int pixelHeight() const override;
  void beginFrame(Color4B clear) override;
  void beginClip() override;
  void beginClipStencil() override;
  void endClip(bool inverted, float alphaThreshold) override;
  void endFrame() override;
  SDL_Surface* frameSurface() override;
  void forgetTexture(Texture* texture) override;

 protected:
  void paintTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount, RenderBlend blend) override;
  // Upright quads (no turn other than half turns) go through the rectangle blitter, which is
  // many times faster than filling two triangles.
  void paintQuad(Texture* texture, const Vec2 corners[4], Rect uv, Color4B color, RenderBlend blend) override;

 private:
  void drawTurnedQuad(Texture* texture, const Vec2 corners[4], Rect uv, Color4B color, RenderBlend blend);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace stage
