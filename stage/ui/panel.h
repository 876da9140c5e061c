#pragma once
// A rectangle that holds other widgets: an optional background colour and background picture
// (stretched to the panel), optional clipping of its children to its rectangle, and, when touch
// is enabled, a surface that claims and swallows every touch on it (so nothing behind reacts)
// without acting on it.
#include <string>

#include "stage/sprite.h"
#include "stage/ui/widget.h"

namespace stage {

class Panel : public Widget {
 public:
  static Panel* create();
  static Panel* create(Size size);
  bool init() override;

  void setBackgroundColor(Color4B color);
  void clearBackgroundColor();
  bool hasBackgroundColor() const { return hasColor_; }
  Color4B backgroundColor() const { return background_; }
  void setBackgroundPicture(const std::string& picture);
  const std::string& backgroundPicture() const { return pictureName_; }

  void setClipping(bool clip);
  bool clipsChildren() const override { return clip_; }

  void draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) override;
  void visit(Renderer& renderer, const Affine& parentWorld, uint8_t parentOpacity,
             Color3B parentColor) override;
  void describe(NodeDescription& out) const override;

 protected:
  void released() override {}

 private:
  Color4B background_;
  bool hasColor_ = false;
  RefPtr<Sprite> picture_;
  std::string pictureName_;
  bool clip_ = false;
};

}  // namespace stage
