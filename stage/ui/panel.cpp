/*
 * Draws an optional colour fill and picture behind its children and can cut the whole to its
 * rectangle. The setters store state and call changed(), draw paints from that state, and visit
 * wraps the inherited visit in a clip when clipping is on.
 */
#include "stage/ui/panel.h"

#include "stage/ui/clip_rect.h"
#include "stage/ui/picture_box.h"

namespace stage {

Panel* Panel::create() { return makeAutoreleased<Panel>(); }

Panel* Panel::create(Size size) {
  Panel* p = create();
  if (p) p->setSize(size);
  return p;
}

bool Panel::init() {
  if (!Widget::init()) return false;
  setAnchor(0, 0);
  return true;
}

void Panel::setBackgroundColor(Color4B color) {
  background_ = color;
  hasColor_ = true;
  changed();
}

void Panel::clearBackgroundColor() {
  hasColor_ = false;
  changed();
}

void Panel::setBackgroundPicture(const std::string& picture) {
  pictureName_ = picture;
  // An empty name removes the picture. The size already set stays, and draw stretches the picture
  // to it.
  picture_ = picture.empty() ? RefPtr<Sprite>() : RefPtr<Sprite>(Sprite::create(picture));
  // A panel without a size of its own takes its picture's.
  if (picture_ && (size().width <= 0 || size().height <= 0)) setSize(picture_->size());
  changed();
}

void Panel::setClipping(bool clip) {
  clip_ = clip;
  changed();
}

void Panel::draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) {
  if (hasColor_) {
    Color3B c = multiplyColor(Color3B(background_.r, background_.g, background_.b), color);
    // Widened to unsigned for the product: alpha 128 at opacity 128 gives 64. The fill comes
    // before the picture so that the picture covers it.
    uint8_t a = uint8_t(unsigned(background_.a) * opacity / 255);
    fillRect(renderer, world, Rect(0, 0, size().width, size().height), Color4B(c, a));
  }
  if (picture_) drawCentredIn(picture_.get(), renderer, world, size(), true, 1.f, opacity, color);
}

void Panel::visit(Renderer& renderer, const Affine& parentWorld, uint8_t parentOpacity,
                  Color3B parentColor) {
  // A hidden panel takes the plain path, so no clip is set up for it.
  if (!clip_ || !isVisible()) {
    Widget::visit(renderer, parentWorld, parentOpacity, parentColor);
    return;
  }
  // Needed just to place the clip rectangle. The inherited visit still gets parentWorld, because
  // it applies the local transform itself and would otherwise do so twice.
  Affine world = parentWorld * localTransform();
  visitClippedToRect(renderer, world, size(), [&] {
    Widget::visit(renderer, parentWorld, parentOpacity, parentColor);
  });
}

void Panel::describe(NodeDescription& out) const {
  Widget::describe(out);
  out.kind = "Panel";
  out.picture = pictureName_;
}

}  // namespace stage
