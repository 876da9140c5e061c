// Click plus one from the keyboard: a cursor on the board that the arrows move and Enter taps
// through the same path as a finger; and the back key over the game's dialogs.
#include <algorithm>

#include "games/plusone/dialogs/game_item_ui.h"
#include "games/plusone/game/addone_layer.h"
#include "stage/clipping_node.h"
#include "stage/draw_node.h"
#include "stage/scene.h"
#include "stage/ui/key_focus.h"
#include "stage/ui/widget.h"

namespace plusone {

namespace {
constexpr int kCursorZ = 40;  // over the board, its effects and the change mask; under dialogs
constexpr const char* kCursorName = "KeyCursor";
constexpr const char* kGuideName = "GuideName";
}  // namespace

void ClickMeAddOneLayer::listenToKeys() {
  stage::KeyListener* keys = stage::listenKeys(this);
  keys->onPressed = [this](stage::Key k) { onKey(k); };
  keys->setSwallowIf([this](stage::Key k) {
    using stage::Key;
    const bool arrow = k == Key::Left || k == Key::Right || k == Key::Up || k == Key::Down;
    const bool tap = (k == Key::Enter || k == Key::Space) && keyCursorShown();
    return keysTaken() && (arrow || tap);
  });
}

bool ClickMeAddOneLayer::keyCursorShown() const { return keyCursor_ && keyCursor_->isVisible(); }

// While the board takes taps (or the change item waits for its cell) and no dialog is open.
bool ClickMeAddOneLayer::keysTaken() const {
  if (gameState_ != kPlaying || !(touchEnabled_ || changeMask_)) return false;
  if (restartDialog_ && restartDialog_->isVisible()) return false;
  if (reviveDialog_ && reviveDialog_->isVisible()) return false;
  if (const stage::Node* item = childByName(N2048_GameItemUI::kName); item && item->isVisible()) return false;
  const stage::Node* owner = scene();
  return !(owner && owner->childByName(kGuideName));
}

void ClickMeAddOneLayer::onKey(stage::Key key) {
  using stage::Key;
  if (key == Key::Tab) {
    // The screen's focus takes over: one ring at a time.
    if (keyCursor_) keyCursor_->setVisible(false);
    return;
  }
  if (!keysTaken()) return;
  int dc = 0, dr = 0;
  switch (key) {
    case Key::Left: dc = -1; break;
    case Key::Right: dc = 1; break;
    case Key::Up: dr = 1; break;  // rows count up the screen
    case Key::Down: dr = -1; break;
    case Key::Enter:
    case Key::Space:
      if (keyCursorShown()) onTap(cellCentre(keyCell_));
      return;
    default: return;
  }
  if (keyCursorShown()) {
    keyCell_.column = std::clamp(keyCell_.column + dc, 0, kColumns - 1);
    keyCell_.row = std::clamp(keyCell_.row + dr, 0, kRows - 1);
  }
  showKeyCursor();
}

void ClickMeAddOneLayer::showKeyCursor() {
  if (!keyCursor_) {
    keyCursor_ = stage::DrawNode::create();
    keyCursor_->setName(kCursorName);
    keyCursor_->setAnchor(0, 0);
    keyCursor_->setSize(stage::Size(kPitch, kPitch));
    stage::drawFocusFrame(keyCursor_, keyCursor_->size());
    addChild(keyCursor_, kCursorZ);
  }
  keyCursor_->setVisible(true);
  const stage::Vec2 c = cellCentre(keyCell_);
  keyCursor_->setPosition(c.x - kPitch / 2, c.y - kPitch / 2);
  if (auto* focus = stage::KeyFocus::of(scene())) focus->hide();
}

bool ClickMeAddOneLayer::answerBackKey() {
  if (auto* item = dynamic_cast<N2048_GameItemUI*>(childByName(N2048_GameItemUI::kName)); item && item->cancelIfShown())
    return true;
  if (restartDialog_ && restartDialog_->isVisible()) {
    restartDialog_->setVisible(false);
    gameState_ = kPlaying;
    return true;
  }
  // The item's board choice is paid for: it waits for a cell. Over the revive question the
  // scene leaves, and the question is kept for the return.
  return changeMask_ != nullptr;
}

}  // namespace plusone
