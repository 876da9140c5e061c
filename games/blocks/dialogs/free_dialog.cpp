/*
 * Builds the frame the puzzle's dialogs share and controls how they end. A derived class calls
 * initDialog first, since the add helpers place everything inside the box it creates. Clicks go to
 * the derived onButton, which usually ends in answer; the closed_ flag then keeps a dismissed
 * dialog from reacting again.
 */
#include "games/blocks/dialogs/free_dialog.h"

#include "stage/director.h"
#include "stage/input.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"

namespace freeblock {

namespace {
const stage::Color3B kInk(0x22, 0x30, 0x4A);
}

bool CFreeDialog::initDialog(const char* name, int zOrder, const std::string& boxPicture) {
  if (!stage::Layer::init()) return false;
  const stage::Size visible = stage::Director::instance().designSize();
  setName(name);
  setSize(visible);
  setZ(zOrder);
  auto* dim = stage::LayerColor::create(stage::Color4B(0, 0, 0, kDimOpacity), visible);
  dim->setName("Dim");
  addChild(dim, 0);
  stage::TouchListener* guard = stage::listenTouches(this, true);
  // Returning true claims the touch for this layer, so it does not go on to the scene below.
  guard->onBegan = [](const stage::Touch&) { return true; };
  box_ = stage::Sprite::create(boxPicture);
  box_->setAnchor(0.5f, 0.5f);
  box_->setName(kBoxName);
  box_->setPosition(visible.width / 2, visible.height / 2);
  addChild(box_, 1);
  return true;
}

// Does nothing by default, so the owner can call it on a dialog that shows no amount.
void CFreeDialog::setGold(int) {}

void CFreeDialog::answer(int code, bool stay) {
  if (closed_) return;
  // The extra reference keeps this object alive through the callback and close(), both of which
  // still need its members; release() must therefore come last.
  retain();  // the callback may replace the scene this dialog lives in
  if (callback_) callback_(this, code);
  if (!stay) close();
  release();
}

void CFreeDialog::close() {
  if (closed_) return;
  // Set before removal, because removeFromParent may drop the last reference outside answer().
  closed_ = true;
  removeFromParent();
}

stage::Button* CFreeDialog::addButton(const std::string& picture, int tag, float x, float y,
                                      const std::string& name) {
  auto* button = stage::Button::create(picture);
  button->setAnchor(0.5f, 0.5f);
  button->setPosition(x, y);
  button->setTag(tag);
  button->setName(name);
  // The tag is copied into the handler, so changing the button's tag later does not change what a
  // click reports.
  button->setOnClick([this, tag](stage::Widget*) {
    if (!closed_) onButton(tag);
  });
  box_->addChild(button, 2);
  return button;
}

stage::Sprite* CFreeDialog::addPicture(const std::string& picture, float x, float y) {
  auto* sprite = stage::Sprite::create(picture);
  sprite->setAnchor(0.5f, 0.5f);
  sprite->setPosition(x, y);
  box_->addChild(sprite, 1);
  return sprite;
}

stage::Label* CFreeDialog::addText(const std::string& text, float size, float x, float y, float wrapWidth,
                                   const std::string& name) {
  // The height of 0 sets no fixed height; only the wrap width comes from the caller.
  auto* label = stage::Label::create(text, size, stage::Size(wrapWidth, 0), stage::HAlign::Center);
  label->setAnchor(0.5f, 0.5f);
  label->setPosition(x, y);
  label->setColor(kInk);
  label->setName(name);
  box_->addChild(label, 1);
  return label;
}

}  // namespace freeblock
