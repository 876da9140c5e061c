/*
 * Places a Sudoku dialog's box at its resting height, drops it in from above the design area with
 * a bounce, and shrinks it before the dialog removes itself.
 */
#include "games/sudoku/dialogs/sudoku_dialog.h"

#include "stage/actions.h"
#include "stage/director.h"
#include "stage/ease.h"
#include "stage/sprite.h"

namespace shudu {

bool CSudokuDialog::initDialog(const char* name, uint8_t dimOpacity, const std::string& boxPicture) {
  const stage::Size visible = stage::Director::instance().designSize();
  return initFrame(name, dimOpacity, boxPicture, kBoxName, visible.height * kRestShare);
}

void CSudokuDialog::dropIn() {
  const stage::Size visible = stage::Director::instance().designSize();
  const stage::Vec2 rest(visible.width / 2, visible.height * kRestShare);
  box()->setPosition(rest.x, visible.height + box()->size().height / 2);
  auto* lift = stage::Ease::create(stage::MoveBy::create(kBounceSeconds, stage::Vec2(0, kBounceHeight)),
                                   stage::Easing::ElasticInOut, kBouncePeriod);
  // The reversed lift takes back the 10 units of the bounce, so the box ends at the rest height.
  box()->runAction(stage::Sequence::create(
      {stage::MoveTo::create(kDropSeconds, rest), lift, lift->reverse()}));
}

void CSudokuDialog::close() {
  if (closing()) return;
  setClosing();
  // Stops a drop-in still under way, which would otherwise keep moving the box while it shrinks.
  box()->stopAllActions();
  box()->runAction(stage::Sequence::create(
      {stage::ScaleTo::create(kCloseSeconds, kCloseScale),
       stage::CallFunc::create([this] { removeFromParent(); })}));
}

}  // namespace shudu
