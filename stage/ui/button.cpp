/*
 * Draws one of up to three pictures according to the widget's state, with a title on top.
 * shownSprite() makes the choice, and both draw() and shownPicture() go through it, so what is
 * drawn and what is reported agree. Of the pictures only the normal one drives the size, and only
 * until setSize() fixes one. The title label is not added as a child: draw() paints it directly,
 * and setDrawnBy() links it back to the button.
 */
#include "stage/ui/button.h"

#include "stage/ui/picture_box.h"

namespace stage {

namespace {

RefPtr<Sprite> pictureSprite(const std::string& name) {
  if (name.empty()) return RefPtr<Sprite>();
  return RefPtr<Sprite>(Sprite::create(name));
}

}  // namespace

Button* Button::create() { return makeAutoreleased<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled) {
  return makeAutoreleased<Button>(normal, pressed, disabled);
}

bool Button::init() { return init("", "", ""); }

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled) {
  if (!Widget::init()) return false;
  setAnchor(0.5f, 0.5f);
  setTouchEnabled(true);
  setPictures(normal, pressed, disabled);
  return true;
}

void Button::setPictures(const std::string& normal, const std::string& pressed,
                         const std::string& disabled) {
  setNormalPicture(normal);
  setPressedPicture(pressed);
  setDisabledPicture(disabled);
}

void Button::setNormalPicture(const std::string& name) {
  normalName_ = name;
  normal_ = pictureSprite(name);
  fitSize();
  changed();
}

void Button::setPressedPicture(const std::string& name) {
  pressedName_ = name;
  pressed_ = pictureSprite(name);
  changed();
}

void Button::setDisabledPicture(const std::string& name) {
  disabledName_ = name;
  disabled_ = pictureSprite(name);
  changed();
}

void Button::setSize(Size s) {
  // From here on fitSize() leaves the size alone, even when the normal picture changes, until
  // useNaturalSize() is called.
  explicitSize_ = true;
  Widget::setSize(s);
}

void Button::useNaturalSize() {
  explicitSize_ = false;
  fitSize();
}

void Button::fitSize() {
  if (explicitSize_) return;
  Widget::setSize(normal_ ? normal_->size() : Size());
}

Label* Button::titleLabel() {
  if (!title_) {
    title_ = Label::create(titleText_, titleSize_);
    title_->setColor(titleColor_);
    title_->setAnchor(0.5f, 0.5f);
    // Changes made through titleLabel() show as changes of the button.
    title_->setDrawnBy(this);
  }
  return title_.get();
}

Button::~Button() {
  // The label can outlive the button when someone else holds a reference, so its link back is
  // cleared.
  if (title_) title_->setDrawnBy(nullptr);
}

void Button::setTitleText(const std::string& text) {
  titleText_ = text;
  titleLabel()->setText(text);
  changed();
}

void Button::setTitleFontSize(float size) {
  titleSize_ = size;
  titleLabel()->setFontSize(size);
  changed();
}

void Button::setTitleColor(Color3B color) {
  titleColor_ = color;
  titleLabel()->setColor(color);
  changed();
}

Sprite* Button::shownSprite(bool& zoom, bool& grey) const {
  zoom = grey = false;
  // Being disabled is tested before brightness: a disabled button without a disabled picture falls
  // through and, if still bright, keeps its usual look.
  if (!isEnabled() && disabled_) return disabled_.get();
  if (!isBright()) {
    if (disabled_) return disabled_.get();
    grey = true;
    return normal_.get();
  }
  if (isHighlighted()) {
    if (pressed_) return pressed_.get();
    zoom = true;
  }
  return normal_.get();
}

const std::string& Button::shownPicture() const {
  bool zoom, grey;
  Sprite* s = shownSprite(zoom, grey);
  // An absent sprite is null and would equal another absent one, hence the test of s. With no
  // sprite to show, the answer is the normal name.
  if (s == disabled_.get() && s) return disabledName_;
  if (s == pressed_.get() && s) return pressedName_;
  return normalName_;
}

void Button::draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) {
  bool zoom, grey;
  Sprite* s = shownSprite(zoom, grey);
  Color3B tint = grey ? multiplyColor(color, kDimmedTint) : color;
  float scale = zoom ? kPressZoom : 1.f;
  if (s) drawCentredIn(s, renderer, world, size(), explicitSize_, scale, opacity, tint);
  // The title takes the same zoom and tint as the picture, so both grow and dim together.
  if (title_ && !titleText_.empty()) {
    title_->draw(renderer, centredIn(world, size(), title_->size(), scale, scale), opacity,
                 multiplyColor(tint, titleColor_));
  }
}

void Button::describe(NodeDescription& out) const {
  Widget::describe(out);
  out.kind = "Button";
  out.picture = normalName_;
  out.text = titleText_;
}

}  // namespace stage
