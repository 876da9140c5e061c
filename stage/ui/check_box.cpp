/*
 * Swaps between two sprites by one flag. A release flips the flag, tells the change handler and
 * then goes on to Widget's own release handling, while setSelected() only flips the flag and
 * reports the change.
 */
#include "stage/ui/check_box.h"

#include "stage/ui/picture_box.h"

namespace stage {

CheckBox* CheckBox::create(const std::string& off, const std::string& on) {
  return makeAutoreleased<CheckBox>(off, on);
}

bool CheckBox::init() { return init("", ""); }

bool CheckBox::init(const std::string& off, const std::string& on) {
  if (!Widget::init()) return false;
  setAnchor(0.5f, 0.5f);
  setTouchEnabled(true);
  setPictures(off, on);
  return true;
}

void CheckBox::setPictures(const std::string& off, const std::string& on) {
  offName_ = off;
  onName_ = on;
  off_ = off.empty() ? RefPtr<Sprite>() : RefPtr<Sprite>(Sprite::create(off));
  on_ = on.empty() ? RefPtr<Sprite>() : RefPtr<Sprite>(Sprite::create(on));
  fitSize();
  changed();
}

void CheckBox::setSize(Size s) {
  explicitSize_ = true;
  Widget::setSize(s);
}

void CheckBox::fitSize() {
  if (explicitSize_) return;
  // The off picture sets the size for both states; the on picture does so only when there is no
  // off picture.
  Sprite* s = off_ ? off_.get() : on_.get();
  Widget::setSize(s ? s->size() : Size());
}

void CheckBox::setSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  changed();
}

void CheckBox::released() {
  setSelected(!selected_);
  if (onChange_) {
    // Runs a copy, since the handler may call setOnChange() and would otherwise destroy the
    // function being executed.
    ChangeHandler handler = onChange_;
    handler(this, selected_);
  }
  Widget::released();
}

void CheckBox::draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) {
  Sprite* s = selected_ ? on_.get() : off_.get();
  // A state without a picture draws nothing; the other state's picture does not stand in.
  if (!s) return;
  Color3B tint = isBright() ? color : multiplyColor(color, kDimmedTint);
  drawCentredIn(s, renderer, world, size(), explicitSize_, 1.f, opacity, tint);
}

void CheckBox::describe(NodeDescription& out) const {
  Widget::describe(out);
  out.kind = "CheckBox";
  out.picture = shownPicture();
}

}  // namespace stage
