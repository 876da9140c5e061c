#pragma once
// A picture on screen. The sprite's size is its frame's size; scale it to change how big it looks.
// A sprite whose picture cannot be loaded still exists (with size 0) and draws nothing, so a
// screen with a missing file shows less instead of failing.
#include <string>

#include "stage/node.h"
#include "stage/sprite_frame.h"

namespace stage {

enum class BlendMode { Normal, Additive };

class Sprite : public Node {
 public:
  static Sprite* create();
  // A picture by resource name, or a frame name registered in SpriteFrameCache.
  static Sprite* create(const std::string& picture);
  static Sprite* create(const std::string& picture, Rect pixelRect);
  static Sprite* createWithFrame(SpriteFrame* frame);
  static Sprite* createWithFrameName(const std::string& frameName);
  static Sprite* createWithTexture(Texture* texture);
  bool init() override;
  bool initWithPicture(const std::string& picture);
  bool initWithFrame(SpriteFrame* frame);

  // Swaps the picture; the size follows the new picture.
  void setPicture(const std::string& picture);
  void setFrame(SpriteFrame* frame);
  void setTexture(Texture* texture);
  // The part of the current texture shown (texture pixels, top-left origin).
  void setTextureRect(Rect pixelRect);
  SpriteFrame* frame() const { return frame_.get(); }
  Texture* texture() const;
  const std::string& picture() const { return picture_; }

  void setFlipX(bool f);
  void setFlipY(bool f);
  bool flipX() const { return flipX_; }
  bool flipY() const { return flipY_; }
  void setBlendMode(BlendMode b);
  BlendMode blendMode() const { return blend_; }

  void draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) override;
  void describe(NodeDescription& out) const override;

 protected:
  RefPtr<SpriteFrame> frame_;
  std::string picture_;
  bool flipX_ = false, flipY_ = false;
  BlendMode blend_ = BlendMode::Normal;
};

}  // namespace stage
