#pragma once
// A sprite frame is a rectangle of a texture, in texture pixels with the origin at the top left
// (as picture files store them). Frames can be registered by name, which is how atlases, digit
// strips and frame animations hand pieces of one picture to sprites.
#include <string>
#include <unordered_map>

#include "stage/geometry.h"
#include "stage/ref.h"
#include "stage/texture.h"

namespace stage {

class SpriteFrame : public Ref {
 public:
  // The whole texture.
  static SpriteFrame* create(Texture* texture);
  static SpriteFrame* create(Texture* texture, Rect pixelRect);
  // From a picture by resource name; nullptr when the picture cannot be loaded.
  static SpriteFrame* create(const std::string& picture);
  static SpriteFrame* create(const std::string& picture, Rect pixelRect);
  bool init(Texture* texture, Rect pixelRect);

  Texture* texture() const { return texture_.get(); }
  Rect rect() const { return rect_; }
  Size size() const { return rect_.size; }
  // The resource name it was made from, for the tree dump.
  const std::string& picture() const { return picture_; }
  void setPicture(const std::string& name) { picture_ = name; }

 private:
  RefPtr<Texture> texture_;
  Rect rect_;
  std::string picture_;
};

class SpriteFrameCache {
 public:
  static SpriteFrameCache& instance();
  void add(const std::string& name, SpriteFrame* frame);
  // Splits a picture into a grid of frames named prefix + index (index from 0, row by row).
  // Returns the number of frames added (0 when the picture cannot be loaded).
  int addGrid(const std::string& picture, int frameWidth, int frameHeight, const std::string& prefix);
  SpriteFrame* get(const std::string& name) const;
  bool has(const std::string& name) const { return frames_.count(name) != 0; }
  void remove(const std::string& name);
  void clear();

 private:
  std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
};

}  // namespace stage
