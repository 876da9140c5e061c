/*
 * Shows one sprite, or nothing when the name is empty. setPicture() rebuilds the sprite and refits
 * the size; once setSize() has been called the size stays as given, until useNaturalSize() goes
 * back to the picture's own.
 */
#include "stage/ui/image_view.h"

#include "stage/ui/picture_box.h"

namespace stage {

ImageView* ImageView::create(const std::string& picture) {
  return makeAutoreleased<ImageView>(picture);
}

bool ImageView::init() { return init(""); }

bool ImageView::init(const std::string& picture) {
  if (!Widget::init()) return false;
  setAnchor(0.5f, 0.5f);
  setPicture(picture);
  return true;
}

void ImageView::setPicture(const std::string& picture) {
  // Kept even if no sprite comes of it, so picture() and describe() report what was asked for.
  name_ = picture;
  sprite_ = picture.empty() ? RefPtr<Sprite>() : RefPtr<Sprite>(Sprite::create(picture));
  fitSize();
  changed();
}

void ImageView::setSize(Size s) {
  explicitSize_ = true;
  Widget::setSize(s);
}

void ImageView::useNaturalSize() {
  explicitSize_ = false;
  fitSize();
}

void ImageView::fitSize() {
  if (explicitSize_) return;
  // Without a sprite the widget shrinks to an empty size.
  Widget::setSize(sprite_ ? sprite_->size() : Size());
}

void ImageView::draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) {
  if (!sprite_) return;
  Color3B tint = isBright() ? color : multiplyColor(color, kDimmedTint);
  drawCentredIn(sprite_.get(), renderer, world, size(), explicitSize_, 1.f, opacity, tint);
}

void ImageView::describe(NodeDescription& out) const {
  Widget::describe(out);
  out.kind = "ImageView";
  out.picture = name_;
}

}  // namespace stage
