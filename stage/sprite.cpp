/*
 * Shows a frame, which is a rectangle of a texture, as a quad the size of the node. Whatever sets
 * the picture ends in initWithPicture or initWithFrame, which swap the frame and the size together
 * and then call changed(). A null frame is a valid state with size 0, and draw() then returns at
 * once. Otherwise draw() carries the corners through the world transform, turns the frame's
 * rectangle into uv and hands both to the renderer.
 */
#include "stage/sprite.h"

#include <algorithm>

#include "stage/renderer.h"

namespace stage {

Sprite* Sprite::create() { return makeAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& picture) {
  auto* s = new Sprite();
  s->init();
  s->initWithPicture(picture);
  s->autorelease();
  return s;
}

Sprite* Sprite::create(const std::string& picture, Rect pixelRect) {
  Sprite* s = create(picture);
  if (s->texture()) s->setTextureRect(pixelRect);
  return s;
}

Sprite* Sprite::createWithFrame(SpriteFrame* frame) {
  auto* s = new Sprite();
  s->init();
  s->initWithFrame(frame);
  s->autorelease();
  return s;
}

Sprite* Sprite::createWithFrameName(const std::string& frameName) {
  Sprite* s = createWithFrame(SpriteFrameCache::instance().get(frameName));
  // For a missing frame initWithFrame leaves picture_ untouched, so the name is set here and the
  // description still shows what was asked for.
  s->picture_ = frameName;
  return s;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
  Sprite* s = createWithFrame(SpriteFrame::create(texture));
  if (texture) s->picture_ = texture->name();
  return s;
}

bool Sprite::init() {
  setAnchor(Vec2(0.5f, 0.5f));
  return true;
}

bool Sprite::initWithPicture(const std::string& picture) {
  picture_ = picture;
  // A registered frame of that name wins over a file.
  if (SpriteFrame* f = SpriteFrameCache::instance().get(picture)) {
    frame_ = f;
  } else {
    frame_ = SpriteFrame::create(picture);
  }
  setSize(frame_ ? frame_->size() : Size());
  changed();
  return frame_ != nullptr;
}

bool Sprite::initWithFrame(SpriteFrame* frame) {
  frame_ = frame;
  if (frame) picture_ = frame->picture();
  setSize(frame ? frame->size() : Size());
  changed();
  return frame != nullptr;
}

void Sprite::setPicture(const std::string& picture) {
  // Only a picture that has a frame is skipped: after a failure the same name is tried again. A
  // frame newly registered under the current name is not picked up.
  if (picture == picture_ && frame_) return;
  initWithPicture(picture);
}

void Sprite::setFrame(SpriteFrame* frame) {
  if (frame == frame_.get()) return;
  initWithFrame(frame);
}

void Sprite::setTexture(Texture* texture) {
  initWithFrame(SpriteFrame::create(texture));
}

void Sprite::setTextureRect(Rect pixelRect) {
  if (!frame_ || !frame_->texture()) return;
  // initWithFrame takes over the new frame's picture, which is the texture's name; a registered
  // frame name would be lost without this copy.
  std::string pic = picture_;
  initWithFrame(SpriteFrame::create(frame_->texture(), pixelRect));
  picture_ = pic;
}

Texture* Sprite::texture() const { return frame_ ? frame_->texture() : nullptr; }

void Sprite::setFlipX(bool f) {
  flipX_ = f;
  changed();
}

void Sprite::setFlipY(bool f) {
  flipY_ = f;
  changed();
}

void Sprite::setBlendMode(BlendMode b) {
  blend_ = b;
  changed();
}

void Sprite::draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) {
  Texture* t = texture();
  if (!t || opacity == 0) return;
  float w = size().width, h = size().height;
  if (w <= 0 || h <= 0) return;
  Vec2 c[4] = {world.apply({0, 0}), world.apply({w, 0}), world.apply({w, h}), world.apply({0, h})};
  // Nothing to do for a sprite entirely off the screen.
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  if (x1 < 0 || y1 < 0 || x0 > kDesignWidth || y0 > kDesignHeight) return;
  Rect r = frame_->rect();
  float tw = float(t->width()), th = float(t->height());
  Rect uv(r.minX() / tw, r.minY() / th, r.size.width / tw, r.size.height / th);
  // Starts at the far edge and runs backwards: u 0.25 with width 0.5 becomes 0.75 with width -0.5.
  if (flipX_) uv = Rect(uv.maxX(), uv.minY(), -uv.size.width, uv.size.height);
  if (flipY_) uv = Rect(uv.minX(), uv.maxY(), uv.size.width, -uv.size.height);
  renderer.drawQuad(t, c, uv, Color4B(color, opacity),
                    blend_ == BlendMode::Additive ? RenderBlend::Additive : RenderBlend::Normal);
}

void Sprite::describe(NodeDescription& out) const {
  out.kind = "Sprite";
  out.picture = picture_;
}

}  // namespace stage
