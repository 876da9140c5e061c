/*
 * Builds the block puzzle's dialogs on the shared frame and funnels their results through answer.
 * The frame's closing state keeps a dialog from answering or being removed twice.
 */
#include "games/blocks/dialogs/free_dialog.h"

#include "stage/director.h"

namespace freeblock {

namespace {
const stage::Color3B kInk(0x22, 0x30, 0x4A);
}

bool CFreeDialog::initDialog(const char* name, int zOrder, const std::string& boxPicture) {
  const stage::Size visible = stage::Director::instance().designSize();
  if (!initFrame(name, kDimOpacity, boxPicture, kBoxName, visible.height / 2)) return false;
  setZ(zOrder);
  return true;
}

void CFreeDialog::setGold(int) {}

void CFreeDialog::answer(int code, bool stay) {
  if (closing()) return;
  retain();  // the callback may replace the scene this dialog lives in
  if (callback_) callback_(this, code);
  // If the callback has already closed the dialog, this does nothing.
  if (!stay) close();
  // Must stay last: it may free the dialog, so no member can be used afterwards.
  release();
}

void CFreeDialog::close() {
  if (closing()) return;
  setClosing();
  removeFromParent();
}

stage::Label* CFreeDialog::addText(const std::string& text, float size, float x, float y, float wrapWidth,
                                   const std::string& name) {
  return addBoxText(text, size, x, y, wrapWidth, name, kInk);
}

}  // namespace freeblock
