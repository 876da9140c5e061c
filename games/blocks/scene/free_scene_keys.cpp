// The block puzzle from the keyboard: the lifted piece is its own cursor. It rides over the
// board a cell at a time and drops through the same check as a finger's drop.
#include <algorithm>

#include "games/blocks/scene/free_scene.h"
#include "games/blocks/scene/shapes.h"
#include "shell/dialog_frame.h"
#include "stage/actions.h"
#include "stage/director.h"

namespace freeblock {

namespace {
constexpr int kLiftedZ = 450;  // as high as a dragged piece
constexpr int kTrayZ = 10;     // back among the tray's pieces
constexpr float kBackSeconds = 0.1f;
}  // namespace

void FreeScene::listenToKeys() {
  stage::KeyListener* keys = stage::listenKeys(this);
  keys->setHearsBackspace(true);
  keys->onPressed = [this](stage::Key k) { onKey(k); };
  // The arrows and Enter belong to a lifted piece; the screen's focus has them otherwise.
  keys->setSwallowIf([this](stage::Key k) {
    using stage::Key;
    const bool digit = k == Key::Num1 || k == Key::Num2 || k == Key::Num3;
    const bool steer = k == Key::Left || k == Key::Right || k == Key::Up || k == Key::Down ||
                       k == Key::Enter || k == Key::Space || k == Key::Backspace;
    return keysTaken() && (digit || (steer && keySlot_ != 0));
  });
}

// A finger's drag, a prop, the guide, a dialog and the end of a game all keep the keys out.
bool FreeScene::keysTaken() const {
  return dragSlot_ < 1 && !dialogOpen() && !buttonsRefused() && !guideWaiting_;
}

void FreeScene::onKey(stage::Key key) {
  using stage::Key;
  if (!keysTaken()) return;
  switch (key) {
    case Key::Num1:
    case Key::Num2:
    case Key::Num3: keyLift(int(key) - int(Key::Num0)); break;
    case Key::Left: keyMove(0, -1); break;
    case Key::Right: keyMove(0, 1); break;
    case Key::Up: keyMove(1, 0); break;  // rows count up the screen
    case Key::Down: keyMove(-1, 0); break;
    case Key::Enter:
    case Key::Space: keyDrop(); break;
    case Key::Backspace: keyPutBack(); break;
    default: break;
  }
}

void FreeScene::keyLift(int slot) {
  Shapes* piece = tray_[size_t(slot - 1)];
  if (!piece) return;
  if (keySlot_ == slot) return;
  keyPutBack();
  keySlot_ = slot;
  // Where the last piece was, kept on the board for this one.
  keyMove(0, 0);
}

void FreeScene::keyMove(int rows, int columns) {
  if (keySlot_ == 0) return;
  Shapes* piece = tray_[size_t(keySlot_ - 1)];
  if (!piece) {
    keySlot_ = 0;
    return;
  }
  const ShapeDef def = piece->def();
  keyAt_.row = std::clamp(keyAt_.row + rows, 0, kRows - 1 - def.maxRow);
  keyAt_.column = std::clamp(keyAt_.column + columns, 0, kColumns - 1 - def.maxColumn);
  keyShow();
}

// The piece over its landing cells, at the size it has under a finger.
void FreeScene::keyShow() {
  Shapes* piece = tray_[size_t(keySlot_ - 1)];
  const Point at = CellPosition(keyAt_.row, keyAt_.column, boardNode_->x() + float(kBoardInset),
                                boardNode_->y() + float(kBoardInset));
  piece->stopAllActions();
  piece->setScale(kDragScale);
  piece->setZ(kLiftedZ);
  piece->setPosition(at.x, at.y);
}

void FreeScene::keyDrop() {
  if (keySlot_ == 0 || !tray_[size_t(keySlot_ - 1)]) return;
  dragSlot_ = keySlot_;
  busy_ = true;
  if (isEffectiveMove()) {
    keySlot_ = 0;
    return;
  }
  // No room there: the piece stays lifted for another try.
  dragSlot_ = -1;
  busy_ = false;
}

void FreeScene::keyPutBack() {
  if (keySlot_ == 0) return;
  if (Shapes* piece = tray_[size_t(keySlot_ - 1)]) {
    const Point home = slotHome_[size_t(keySlot_ - 1)];
    piece->stopAllActions();
    piece->setZ(kTrayZ);
    piece->runAction(stage::Spawn::create({stage::MoveTo::create(kBackSeconds, stage::Vec2(home.x, home.y)),
                                           stage::ScaleTo::create(kBackSeconds, kTrayScale)}));
  }
  keySlot_ = 0;
}

}  // namespace freeblock
