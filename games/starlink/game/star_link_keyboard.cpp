// Star link from the keyboard: a cursor on the grid and a pen. Every step goes through the
// board's touch rules, as a finger's would, so what the keys draw is what a finger could draw.
#include <algorithm>

#include "games/starlink/game/star_link_game_layer.h"
#include "stage/draw_node.h"
#include "stage/scene.h"
#include "stage/ui/key_focus.h"

namespace {
constexpr int kCursorZ = 60;  // over the grid and its roads; popups come above
constexpr const char* kCursorName = "KeyCursor";
}  // namespace

void StarLinkGameLayer::listenToKeys() {
  stage::KeyListener* keys = stage::listenKeys(this);
  keys->onPressed = [this](stage::Key k) { onKey(k); };
  keys->setSwallowIf([this](stage::Key k) {
    using stage::Key;
    const bool arrow = k == Key::Left || k == Key::Right || k == Key::Up || k == Key::Down;
    const bool pen = (k == Key::Enter || k == Key::Space) && keyCursor_ && keyCursor_->isVisible();
    return keysTaken() && (arrow || pen);
  });
}

bool StarLinkGameLayer::keysTaken() const {
  return flow_.loaded() && !hintRunning_ && !flow_.over() && !popups_.AnyOpen();
}

void StarLinkGameLayer::onKey(stage::Key key) {
  using stage::Key;
  if (key == Key::Tab) {
    if (keyCursor_) keyCursor_->setVisible(false);  // the screen's focus takes over
    return;
  }
  if (!keysTaken()) return;
  const bool shown = keyCursor_ && keyCursor_->isVisible();
  int dx = 0, dy = 0;
  // Rows are numbered the way the geometry lays them out: "up" is the row drawn higher.
  const int up = geo_.CentreY(1) > geo_.CentreY(0) ? 1 : -1;
  switch (key) {
    case Key::Left: dx = -1; break;
    case Key::Right: dx = 1; break;
    case Key::Up: dy = up; break;
    case Key::Down: dy = -up; break;
    case Key::Enter:
    case Key::Space:
      if (!shown) return;
      if (board_.TouchActive()) {
        board_.TouchEnd();
      } else if (!board_.TouchBegin(keyCell_)) {
        return;
      }
      redraw();
      refreshCounters();
      if (!board_.TouchActive()) {
        if (board_.Won()) gameOver();
        if (flow_.guide()) checkGuideStep();
      }
      return;
    default: return;
  }
  if (shown) {
    const int n = board_.Size();
    keyCell_.x = std::clamp(keyCell_.x + dx, 0, n - 1);
    keyCell_.y = std::clamp(keyCell_.y + dy, 0, n - 1);
    if (board_.Dragging()) {
      board_.TouchMove(keyCell_);
      redraw();
      refreshCounters();
    }
  }
  showKeyCursor();
}

void StarLinkGameLayer::showKeyCursor() {
  const float side = float(geo_.cell);
  if (!keyCursor_) {
    keyCursor_ = stage::DrawNode::create();
    keyCursor_->setName(kCursorName);
    keyCursor_->setAnchor(0, 0);
    addChild(keyCursor_, kCursorZ);
  }
  if (keyCursor_->size().width != side) {
    keyCursor_->setSize(stage::Size(side, side));
    stage::drawFocusFrame(keyCursor_, keyCursor_->size());
  }
  keyCursor_->setVisible(true);
  keyCursor_->setPosition(float(geo_.CentreX(keyCell_.x)) - side / 2, float(geo_.CentreY(keyCell_.y)) - side / 2);
  if (auto* focus = stage::KeyFocus::of(scene())) focus->hide();
}
