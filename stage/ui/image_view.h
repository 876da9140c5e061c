#pragma once
// A picture as a widget. It is as large as its picture unless given a size of its own, then the
// picture stretches to it. It takes touches only when asked (setTouchEnabled), then clicks like
// a button without a pressed look.
#include <string>

#include "stage/sprite.h"
#include "stage/ui/widget.h"

namespace stage {

class ImageView : public Widget {
 public:
  static ImageView* create(const std::string& picture = "");
  bool init() override;
  bool init(const std::string& picture);

  void setPicture(const std::string& picture);
  const std::string& picture() const { return name_; }
  void setSize(Size s) override;
  void useNaturalSize();

  void draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) override;
  void describe(NodeDescription& out) const override;

 protected:
  void stateChanged() override { changed(); }

 private:
  void fitSize();
  RefPtr<Sprite> sprite_;
  std::string name_;
  bool explicitSize_ = false;
};

}  // namespace stage
