/*
 * Draws children through a mask made from a separate stencil node, and answers whether a point
 * lies in the part that shows. The stencil is not in the child list, so this node passes enter and
 * exit on to it by hand and marks itself as its drawer. visit() brackets content and stencil
 * between the renderer's clip calls, while showsAt() works from geometry alone.
 */
#include "stage/clipping_node.h"

#include "stage/draw_node.h"
#include "stage/renderer.h"

namespace stage {

ClippingNode* ClippingNode::create(Node* stencil) {
  auto* c = new ClippingNode();
  c->init(stencil);
  c->autorelease();
  return c;
}

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
  setStencil(stencil);
  return true;
}

ClippingNode::~ClippingNode() {
  if (stencil_ && stencil_->isRunning()) stencil_->onExit();
  if (stencil_ && stencil_->drawnBy() == this) stencil_->setDrawnBy(nullptr);
}

void ClippingNode::setStencil(Node* stencil) {
  // The old stencil is exited and unlinked before the assignment, which may drop the last
  // reference to it. The link is cleared only while it still names this node, because another
  // clipping node may have claimed the stencil since.
  if (stencil_ && isRunning()) stencil_->onExit();
  if (stencil_ && stencil_->drawnBy() == this) stencil_->setDrawnBy(nullptr);
  stencil_ = stencil;
  // A change of the stencil changes where the content shows, which lies within the content's
  // own bounds: it counts as a change of this node.
  if (stencil_) stencil_->setDrawnBy(this);
  if (stencil_ && isRunning()) stencil_->onEnter();
  changed();
}

void ClippingNode::setInverted(bool inverted) {
  inverted_ = inverted;
  changed();
}

void ClippingNode::setAlphaThreshold(float t) {
  threshold_ = t;
  changed();
}

void ClippingNode::onEnter() {
  Node::onEnter();
  // The check keeps a stencil that is already running from being entered twice.
  if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onExit() {
  if (stencil_ && stencil_->isRunning()) stencil_->onExit();
  Node::onExit();
}

void ClippingNode::visit(Renderer& renderer, const Affine& parentWorld, uint8_t parentOpacity,
                         Color3B parentColor) {
  if (!isVisible()) return;
  if (!stencil_) {
    // Nothing cuts: an inverted mask without stencil shows everything, a plain one nothing.
    if (inverted_) Node::visit(renderer, parentWorld, parentOpacity, parentColor);
    return;
  }
  renderer.beginClip();
  Node::visit(renderer, parentWorld, parentOpacity, parentColor);
  renderer.beginClipStencil();
  // Full opacity and white keep a fade or tint of the parents out of the mask. Node::visit gets
  // the plain parent transform, but the stencil needs this node's own transform multiplied in.
  stencil_->visit(renderer, parentWorld * localTransform(), 255, Color3B::white());
  renderer.endClip(inverted_, threshold_);
}

namespace {
// Tests boxes rather than pixels, so the alpha threshold plays no part. A node without a size can
// still count through the bounds of its drawn shapes, and children are tried even when the point
// is outside their parent's box. An invisible node hides its whole subtree.
bool covers(const Node* n, const Affine& parentWorld, Vec2 p) {
  if (!n->isVisible()) return false;
  Affine world = parentWorld * n->localTransform();
  Vec2 local = world.inverse().apply(p);
  if (n->size().width > 0 && n->size().height > 0 &&
      Rect(0, 0, n->size().width, n->size().height).contains(local))
    return true;
  if (auto* d = dynamic_cast<const DrawNode*>(n))
    if (!d->empty() && d->shapesBounds().contains(local)) return true;
  for (const Node* c : n->children())
    if (covers(c, world, p)) return true;
  return false;
}
}  // namespace

bool ClippingNode::showsAt(Vec2 world) const {
  // Agrees with visit(): without a stencil only the inverted form shows its children.
  if (!stencil_) return inverted_;
  bool hit = covers(stencil_.get(), worldTransform(), world);
  return inverted_ ? !hit : hit;
}

void ClippingNode::describe(NodeDescription& out) const { out.kind = "ClippingNode"; }

}  // namespace stage
