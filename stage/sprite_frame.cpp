/*
 * Makes frames that pair a texture with a pixel rectangle, and keeps a shared table of them by
 * name. Each create ends in the one taking a texture and a rectangle, where a null texture gives a
 * null frame, so a failed picture load passes straight through. New frames are autoreleased; the
 * table's RefPtr keeps the registered ones.
 */
#include "stage/sprite_frame.h"

#include "util/log.h"

namespace stage {

SpriteFrame* SpriteFrame::create(Texture* texture) {
  if (!texture) return nullptr;
  return create(texture, Rect(0, 0, float(texture->width()), float(texture->height())));
}

SpriteFrame* SpriteFrame::create(Texture* texture, Rect pixelRect) {
  if (!texture) return nullptr;
  auto* f = new SpriteFrame();
  f->init(texture, pixelRect);
  f->picture_ = texture->name();
  f->autorelease();
  return f;
}

SpriteFrame* SpriteFrame::create(const std::string& picture) {
  return create(TextureCache::instance().get(picture));
}

SpriteFrame* SpriteFrame::create(const std::string& picture, Rect pixelRect) {
  return create(TextureCache::instance().get(picture), pixelRect);
}

bool SpriteFrame::init(Texture* texture, Rect pixelRect) {
  texture_ = texture;
  rect_ = pixelRect;
  return texture != nullptr;
}

SpriteFrameCache& SpriteFrameCache::instance() {
  static SpriteFrameCache* cache = new SpriteFrameCache();
  return *cache;
}

void SpriteFrameCache::add(const std::string& name, SpriteFrame* frame) {
  // Registering a name again replaces the frame; sprites already showing the old one keep it.
  if (frame) frames_[name] = frame;
}

int SpriteFrameCache::addGrid(const std::string& picture, int frameWidth, int frameHeight,
                              const std::string& prefix) {
  Texture* t = TextureCache::instance().get(picture);
  if (!t || frameWidth <= 0 || frameHeight <= 0) return 0;
  // Whole cells only: a picture 100 wide with frameWidth 30 gives 3 columns, and the last 10
  // pixels are left out. With 3 columns, row 1 column 2 gets index 5.
  int cols = t->width() / frameWidth, rows = t->height() / frameHeight, n = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      SpriteFrame* f = SpriteFrame::create(
          t, Rect(float(c * frameWidth), float(r * frameHeight), float(frameWidth), float(frameHeight)));
      f->setPicture(picture);
      frames_[prefix + std::to_string(n++)] = f;
    }
  return n;
}

SpriteFrame* SpriteFrameCache::get(const std::string& name) const {
  auto it = frames_.find(name);
  return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::remove(const std::string& name) { frames_.erase(name); }
void SpriteFrameCache::clear() { frames_.clear(); }

}  // namespace stage
