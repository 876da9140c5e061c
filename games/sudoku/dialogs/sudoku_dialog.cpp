/*
 * Provides the layer, box and animations on which the concrete Sudoku dialogs are built. A dialog
 * calls initDialog first, since that creates the box, then adds its pictures and buttons, and
 * finally calls dropIn. Clicks reach the dialog's HandleItem until close() sets closing_, which
 * shuts them off while the box shrinks.
 */
#include "games/sudoku/dialogs/sudoku_dialog.h"

#include "stage/actions.h"
#include "stage/director.h"
#include "stage/ease.h"
#include "stage/input.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"

namespace shudu {

bool CSudokuDialog::initDialog(const char* name, uint8_t dimOpacity, const std::string& boxPicture) {
  if (!stage::Layer::init()) return false;
  const stage::Size visible = stage::Director::instance().designSize();
  setName(name);
  setSize(visible);
  // The dim is a layer of its own: opacity cascades, and the box must stay opaque.
  stage::LayerColor* dim = stage::LayerColor::create(stage::Color4B(0, 0, 0, dimOpacity), visible);
  dim->setName("Dim");
  addChild(dim, 0);
  stage::TouchListener* guard = stage::listenTouches(this, true);
  // Returning true claims the touch, which keeps it from the nodes below.
  guard->onBegan = [](const stage::Touch&) { return true; };
  box_ = stage::Sprite::create(boxPicture);
  box_->setAnchor(0.5f, 0.5f);
  box_->setName(kBoxName);
  box_->setPosition(visible.width / 2, visible.height * kRestShare);
  addChild(box_, 1);
  return true;
}

void CSudokuDialog::dropIn() {
  const stage::Size visible = stage::Director::instance().designSize();
  const stage::Vec2 rest(visible.width / 2, visible.height * kRestShare);
  // Half the box height above the top edge puts the lower edge of the box exactly on it: on a
  // screen 960 high, a box of 500 starts centred at 1210 and comes to rest at 547.2.
  box_->setPosition(rest.x, visible.height + box_->size().height / 2);
  auto* lift = stage::Ease::create(stage::MoveBy::create(kBounceSeconds, stage::Vec2(0, kBounceHeight)),
                                   stage::Easing::ElasticInOut, kBouncePeriod);
  // The lift is relative and is followed by its own reverse, so the box ends where MoveTo left it.
  box_->runAction(stage::Sequence::create(
      {stage::MoveTo::create(kDropSeconds, rest), lift, lift->reverse()}));
}

stage::Button* CSudokuDialog::addBoxButton(const std::string& picture, int tag, float x, float y,
                                           const std::string& name) {
  auto* button = stage::Button::create(picture);
  button->setAnchor(0.5f, 0.5f);
  button->setPosition(x, y);
  button->setTag(tag);
  button->setName(name);
  button->setOnClick([this, tag](stage::Widget*) {
    // Tested at the time of the click, so a tap during the closing animation has no effect.
    if (!closing_) HandleItem(tag);
  });
  box_->addChild(button, 2);
  return button;
}

stage::Sprite* CSudokuDialog::addBoxPicture(const std::string& picture, float x, float y,
                                            const std::string& name) {
  auto* sprite = stage::Sprite::create(picture);
  sprite->setAnchor(0.5f, 0.5f);
  sprite->setPosition(x, y);
  sprite->setName(name);
  box_->addChild(sprite, 1);
  return sprite;
}

void CSudokuDialog::close() {
  if (closing_) return;
  closing_ = true;
  // Ends a drop-in that is still running, which would otherwise go on moving the box while it
  // shrinks.
  box_->stopAllActions();
  // Removal is the last step of the sequence, so the dim and the touch guard stay in place until
  // the box has shrunk.
  box_->runAction(stage::Sequence::create(
      {stage::ScaleTo::create(kCloseSeconds, kCloseScale),
       stage::CallFunc::create([this] { removeFromParent(); })}));
}

}  // namespace shudu
