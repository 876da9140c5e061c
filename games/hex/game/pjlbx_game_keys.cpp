// The hex tangram from the keyboard: a part is picked from the tray and steered over the board
// by whole cells; the drop is judged by the same rules as a finger's.
#include <algorithm>

#include "games/hex/game/pjlbx_game_layer.h"
#include "games/hex/rules/geometry.h"
#include "games/hex/rules/guide.h"
#include "games/hex/rules/hex_keys.h"
#include "games/hex/rules/progress.h"
#include "stage/data/kv_store.h"

namespace {
using pjlbx::Point;
stage::KeyValueStore& kv() { return stage::KeyValueStore::instance(); }
}  // namespace

void PjlbxGameLayer::listenToKeys() {
  stage::KeyListener* keys = stage::listenKeys(this);
  keys->setHearsBackspace(true);
  keys->onPressed = [this](stage::Key k) { onKeyPressed(k); };
  keys->setSwallowIf([this](stage::Key k) {
    using stage::Key;
    const bool pick = k >= Key::Num1 && k <= Key::Num9;
    const bool steer = k == Key::Left || k == Key::Right || k == Key::Up || k == Key::Down ||
                       k == Key::Enter || k == Key::Space;
    const bool back = k == Key::Backspace && (held_ >= 0 || !keyLaid_.empty());
    return keysTaken() && (pick || back || (steer && held_ >= 0));
  });
}

// The tutorial leads a finger step by step; a popup or a finger's drag keeps the keys out.
bool PjlbxGameLayer::keysTaken() const {
  return !gameOver_ && !guideMode_ && !tracked_ && !popups_.anyOpen() && !kv().getBool(pjlbx::keys::kHasPopup, false);
}

void PjlbxGameLayer::onKeyPressed(stage::Key key) {
  using stage::Key;
  if (!keysTaken()) return;
  if (key >= Key::Num1 && key <= Key::Num9) {
    keyPick(int(key) - int(Key::Num1));
    return;
  }
  switch (key) {
    // A sideways step goes to the next column, half a row up and then half a row down in turn,
    // so that the part keeps to its row as it crosses the board.
    case Key::Left:
    case Key::Right: {
      const float dy = keyZigUp_ ? pjlbx::kBoardStepY : -pjlbx::kBoardStepY;
      keyZigUp_ = !keyZigUp_;
      keyMove(key == Key::Right ? pjlbx::kBoardStepX : -pjlbx::kBoardStepX, dy);
      break;
    }
    case Key::Up: keyMove(0, 2 * pjlbx::kBoardStepY); break;
    case Key::Down: keyMove(0, -2 * pjlbx::kBoardStepY); break;
    case Key::Enter:
    case Key::Space: keyDrop(); break;
    case Key::Backspace: keyTakeBack(); break;
    default: break;
  }
}

// The nth part still in the tray, in the order of its ids, lifted and brought over the middle
// of the board.
void PjlbxGameLayer::keyPick(int nth) {
  std::vector<int> inTray;
  for (int id = pjlbx::kFirstPart; id <= pjlbx::kLastPart; ++id)
    if (!parts_[id].cells.empty() && !parts_[id].placed && id != held_) inTray.push_back(id);
  if (nth < 0 || nth >= int(inTray.size())) return;
  if (held_ >= 0) {
    view_.backToTray(held_);
    parts_[held_].placed = false;
    held_ = -1;
  }
  const int id = inTray[size_t(nth)];
  const Point anchor = pjlbx::trayCellPosition(trayOrigin_, pjlbx::anchorOf(pass_.tray, id).c,
                                               pjlbx::anchorOf(pass_.tray, id).r);
  takeFromTray(id, anchor.y);
  keyZigUp_ = true;
  const std::vector<Point> centres = view_.imageCentres(id);
  if (centres.empty()) return;
  const Point target = pjlbx::boardCellPosition(boardOrigin_, pjlbx::kBoardCols / 2, pjlbx::kBoardRows / 2);
  keyMove(target.x - centres.front().x, target.y - centres.front().y);
}

void PjlbxGameLayer::keyMove(float dx, float dy) {
  if (held_ < 0) return;
  view_.moveHeld(held_, dx, dy);
  const std::vector<pjlbx::Cell>& cells = parts_[held_].cells;
  drop_ = pjlbx::evaluateDrop(cells, view_.imageCentres(held_), boardOrigin_, pass_.board, pass_.solution, -1);
  if (drop_.fits) view_.showPreview(held_, pjlbx::placedPositions(cells, drop_));
  else view_.removePreview(held_);
}

// Laid where it fits; where it does not, the part stays in hand for another place.
void PjlbxGameLayer::keyDrop() {
  if (held_ < 0) return;
  const bool snapped = !(drop_.snap == Point{0, 0});
  if (!drop_.fits || !snapped) return;
  placeHeld();
  held_ = -1;
  if (pjlbx::isWon(pass_.board)) gameOver();
}

void PjlbxGameLayer::keyTakeBack() {
  if (held_ >= 0) {
    view_.backToTray(held_);
    parts_[held_].placed = false;
    held_ = -1;
    return;
  }
  while (!keyLaid_.empty()) {
    const int id = keyLaid_.back();
    keyLaid_.pop_back();
    if (!parts_[id].placed) continue;
    pjlbx::takeOffBoard(pass_.board, id);
    parts_[id].placed = false;
    view_.backToTray(id);
    return;
  }
}
