// The director's drawing: the canvas drawn whole after a scene change, a fade or a change of
// unknown extent, and otherwise only where nodes changed. A changed node damages the canvas
// pixels its subtree covered when last drawn (known from the last frame) and, when the frame is
// drawn, those it covers now (found by drawing the subtree into a renderer that only measures).
// The damaged rectangles are then drawn one by one, clipped, with every subtree that lies
// elsewhere skipped; inside them the pixels come out exactly as a whole frame would draw them.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "stage/canvas_renderer.h"
#include "stage/director.h"
#include "util/log.h"

namespace stage {

namespace {

// Passes over the scene a frame may take; more damaged rectangles are merged first. Twelve:
// a background of small twinkles spread over the screen (the block puzzle's stars) merged into
// six covered three times the pixels, and every pixel drawn is also scaled and sent to the window
// (in a web page, the costliest part).
constexpr size_t kMaxParts = 12;

// Draws nothing: draws only tell the nodes where they would go.
class MeasuringRenderer : public Renderer {
 public:
  MeasuringRenderer(int w, int h) : w_(w), h_(h) { setRecordsBounds(true); }
  int pixelWidth() const override { return w_; }
  int pixelHeight() const override { return h_; }
  void beginFrame(Color4B) override {}
  void beginClip() override {}
  void beginClipStencil() override {}
  void endClip(bool, float) override {}
  void endFrame() override {}
  SDL_Surface* frameSurface() override { return nullptr; }
  void forgetTexture(Texture*) override {}

 protected:
  void paintTriangles(Texture*, const Vertex*, int, const int*, int, RenderBlend) override {}
  void paintQuad(Texture*, const Vec2[4], Rect, Color4B, RenderBlend) override {}

 private:
  int w_, h_;
};

}  // namespace

Renderer& Director::canvas() {
  if (!canvas_) {
    canvas_ = std::make_unique<CanvasRenderer>();
    canvas_->setRecordsBounds(true);
    measurer_ = std::make_unique<MeasuringRenderer>(canvas_->pixelWidth(), canvas_->pixelHeight());
  }
  return *canvas_;
}

bool Director::needsDraw() const { return !canvas_ || !damage_.empty() || !damagedNodes_.empty(); }

void Director::damage(const PixelRect& r) {
  ++damageCount_;
  damage_.add(r);
}

void Director::damageAll() {
  ++damageCount_;
  damage_.addAll();
}

void Director::nodeDamaged(Node* node) {
  ++damageCount_;
  // Drawn whole anyway: every node's bounds are found out afresh.
  if (damage_.full() || node->damaged_) return;
  if (node->paintedKnown_) damage_.add(node->painted_);
  node->damaged_ = true;
  damagedNodes_.push_back(node);
}

void Director::forgetDamaged(Node* node) {
  node->damaged_ = false;
  damagedNodes_.erase(std::remove(damagedNodes_.begin(), damagedNodes_.end(), node), damagedNodes_.end());
}

void Director::clearDamagedNodes() {
  for (Node* n : damagedNodes_) n->damaged_ = false;
  damagedNodes_.clear();
}

std::vector<PixelRect> Director::takeCanvasChanges() {
  std::vector<PixelRect> out;
  if (canvasChangedWhole_ && canvas_)
    out.push_back(PixelRect{0, 0, canvas_->pixelWidth(), canvas_->pixelHeight()});
  else
    out.swap(canvasChanges_);
  canvasChanges_.clear();
  canvasChangedWhole_ = false;
  return out;
}

void Director::drawRoots(Renderer& renderer) {
  Scene* shown = shownScene();
  if (shown) shown->visit(renderer, Affine::identity(), 255, Color3B::white());
  drawFadeOverlay(renderer);
  if (overlay_) overlay_->visit(renderer, Affine::identity(), 255, Color3B::white());
}

void Director::draw(Renderer& renderer) {
  if (&renderer == canvas_.get()) {
    drawWhole();
    return;
  }
  renderer.beginFrame(clear_);
  drawRoots(renderer);
  renderer.endFrame();
}

void Director::drawWhole() {
  Renderer& c = canvas();
  // Changes made while drawing count for the next frame.
  clearDamagedNodes();
  damage_.clear();
  c.clearClip();
  // Bounds drawn before may be out of date anywhere: nothing is skipped by them (clips of
  // scroll views still keep their pixels in).
  c.forceVisits(true);
  c.beginFrame(clear_);
  drawRoots(c);
  c.endFrame();
  c.forceVisits(false);
  canvasChangedWhole_ = true;
  canvasChanges_.clear();
}

void Director::measureDamaged(std::vector<std::pair<Node*, PixelRect>>& measured) {
  Renderer& m = *measurer_;
  for (Node* n : damagedNodes_) {
    // Removed or hidden since: where it was is damaged already.
    if (n->shownDamageTarget() != n) continue;
    // Inside a changed subtree: measured with it.
    bool inside = false;
    for (Node* p = n->parent_; p && !inside; p = p->parent_) inside = p->damaged_;
    if (inside) continue;
    // The drawing context above the node, worked out as visit works it out on the way down.
    std::vector<Node*> chain;
    for (Node* p = n->parent_; p; p = p->parent_) chain.push_back(p);
    Affine world = Affine::identity();
    uint8_t opacity = 255;
    Color3B passDown = Color3B::white();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->descend(world, opacity, passDown);
    m.beginBounds();
    n->visit(m, world, opacity, passDown);
    m.endBounds();
    const PixelRect now = n->paintedKnown_ ? n->painted_ : PixelRect{};
    damage_.add(now);
    measured.emplace_back(n, now);
    // The ancestors' bounds must hold it, or a later pass could skip it.
    for (Node* p : chain)
      if (p->paintedKnown_) p->painted_ = p->painted_.unite(now);
  }
}

void Director::drawParts(const std::vector<PixelRect>& rects) {
  Renderer& c = *canvas_;
  for (const PixelRect& r : rects) {
    c.setClip(r);
    c.beginFrame(clear_);
    drawRoots(c);
    c.endFrame();
  }
  c.clearClip();
  if (!canvasChangedWhole_) canvasChanges_.insert(canvasChanges_.end(), rects.begin(), rects.end());
  // Nobody takes them (headless): past a few frames' worth they are simply the whole canvas.
  if (canvasChanges_.size() > 64) {
    canvasChangedWhole_ = true;
    canvasChanges_.clear();
  }
}

bool Director::drawIfNeeded() {
  if (!needsDraw()) return false;
  canvas();
  if (damage_.full()) {
    drawWhole();
    return true;
  }
  std::vector<std::pair<Node*, PixelRect>> measured;
  measureDamaged(measured);
  if (damage_.full()) {
    drawWhole();
    return true;
  }
  std::vector<PixelRect> parts = damage_.rects(kMaxParts);
  damage_.clear();
  drawParts(parts);
  // A node drawn somewhere its measuring did not find (a visit that draws its children in a
  // context of its own) would leave old pixels behind: draw the frame whole instead.
  bool elsewhere = false;
  for (auto& [node, bounds] : measured) elsewhere = elsewhere || !bounds.contains(node->painted_);
  clearDamagedNodes();
  if (elsewhere) {
    TLOGD("stage", "a changed node drew outside its measured bounds; drawing the frame whole");
    drawWhole();
  }
  checkAgainstWhole();
  return true;
}

// With TESSERA_CHECK_REDRAW=1 every frame drawn in parts is compared with the frame drawn whole,
// and the first difference stops the process: a way to run any screen, or every scene test,
// through the check that the engine's own tests make on their playground.
bool Director::checksRedraw() {
  static const bool on = [] {
    const char* v = getenv("TESSERA_CHECK_REDRAW");
    return v && *v && *v != '0';
  }();
  return on;
}

void Director::checkAgainstWhole() {
  if (!checksRedraw()) return;
  if (!checker_) checker_ = std::make_unique<CanvasRenderer>(canvas_->pixelWidth(), canvas_->pixelHeight());
  draw(*checker_);
  SDL_Surface* a = canvas_->frameSurface();
  SDL_Surface* b = checker_->frameSurface();
  if (!a || !b) return;
  for (int y = 0; y < a->h; ++y) {
    const auto* ra = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(a->pixels) + y * a->pitch);
    const auto* rb = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(b->pixels) + y * b->pitch);
    for (int x = 0; x < a->w; ++x) {
      if (ra[x] == rb[x]) continue;
      TLOGE("stage", "frame %llu drawn in parts differs at pixel (%d, %d): %08x, whole %08x",
            (unsigned long long)frames_, x, y, ra[x], rb[x]);
      abort();
    }
  }
}

}  // namespace stage
