// Taking parts from the tray or the board, dragging them with a preview, and dropping them.
#include "games/hex/game/pjlbx_game_layer.h"
#include "games/hex/rules/guide.h"
#include "games/hex/rules/progress.h"
#include "stage/input.h"
#include "stage/sprite.h"

using pjlbx::Cell;
using pjlbx::Point;

namespace {
// Parts in hand stand above placed ones, so a dragged part passes over those on the board; the
// preview shares the placed level.
constexpr int kZPlaced = 5, kZHeld = 8;
constexpr uint8_t kPreviewOpacity = 125;
}  // namespace

// Returns true on every path, so the touch is claimed even when it picks up nothing.
bool PjlbxGameLayer::touchBegan(const stage::Touch& t) {
  // One touch at a time; a second finger is swallowed without effect.
  if (tracked_ && !guideMode_) return true;
  tracked_ = true;
  // Cleared so that a touch ending without a move is not judged by the result of an earlier drag.
  drop_ = {};
  if (gameOver_ || held_ != -1) return true;
  const Point p{t.location.x, t.location.y};
  std::array<bool, pjlbx::kIdCount> placed{};
  for (int id = 0; id < pjlbx::kIdCount; ++id) placed[id] = pieces_[id].placed;
  const int id = pjlbx::hitTray(p, trayOrigin_, pjlbx::trayCeiling(boardOrigin_, pass_.board), pass_.tray, placed);
  if (guideMode_) {
    // The tutorial hands out its part of the step, from the tray only.
    if (id == pjlbx::guidePart(guideStep_)) takeFromTray(id, p.y);
    return true;
  }
  if (id >= pjlbx::kFirstPart) {
    takeFromTray(id, p.y);
  } else if (id < 0) {
    const pjlbx::BoardHit hit = pjlbx::hitBoard(p, boardOrigin_, pass_.board);
    // Cell values outside the part ids, such as bottoms and barriers, cannot be picked up.
    if (hit.value >= pjlbx::kFirstPart && hit.value <= pjlbx::kLastPart) takeFromBoard(hit.value, p.y);
  }
  return true;
}

void PjlbxGameLayer::takeFromTray(int id, float touchY) {
  Piece& piece = pieces_[id];
  const std::vector<Point> at =
      pjlbx::liftFromTray(piece.cells, trayOrigin_, pjlbx::anchorOf(pass_.tray, id), touchY);
  // Old images go first, so the part never has two sets; the tray hexagons below are merely
  // hidden, ready for backToTray to show again.
  for (stage::Sprite* s : piece.images) s->removeFromParent();
  piece.images.clear();
  for (const Point& p : at) {
    auto* image = stage::Sprite::create(pjlbxCellPicture(id));
    image->setName("pjlbx_part_" + std::to_string(id));
    image->setPosition(p.x, p.y);
    addChild(image, kZHeld);
    piece.images.push_back(image);
  }
  for (stage::Sprite* s : piece.tray) s->setVisible(false);
  held_ = id;
}

void PjlbxGameLayer::takeFromBoard(int id, float touchY) {
  Piece& piece = pieces_[id];
  // The anchor row is read from the board, so this must come before takeOffBoard changes the
  // board.
  const float lift = pjlbx::liftFromBoard(touchY, boardOrigin_, pjlbx::anchorOf(pass_.board, id).r);
  for (stage::Sprite* s : piece.images) {
    s->setPosition(s->x(), s->y() + lift);
    s->setZ(kZHeld);
  }
  // Frees the part's own cells, so the drops that follow are judged against a board without it.
  pjlbx::takeOffBoard(pass_.board, id);
  // Still counted as placed until it is dropped somewhere.
  held_ = id;
}

// Indexes by held_, so a part must be in hand.
std::vector<Point> PjlbxGameLayer::heldCentres() const {
  std::vector<Point> out;
  for (const stage::Sprite* s : pieces_[held_].images) out.push_back({s->x(), s->y()});
  return out;
}

void PjlbxGameLayer::touchMoved(const stage::Touch& t) {
  if (gameOver_ || held_ < 0) return;
  Piece& piece = pieces_[held_];
  const stage::Vec2 d = t.delta();
  // Moves by the finger's step instead of jumping to the finger, which keeps the lift given at
  // pick-up.
  for (stage::Sprite* s : piece.images) s->setPosition(s->x() + d.x, s->y() + d.y);
  drop_ = pjlbx::evaluateDrop(piece.cells, heldCentres(), boardOrigin_, pass_.board, pass_.solution,
                              guideMode_ ? pjlbx::guidePart(guideStep_) : -1);
  if (drop_.fits) showPreview(held_);
  else removePreview(held_);
}

// Reads drop_, so it is meant for a drop that has just been found to fit. Images are created on
// the first fit and just moved afterwards.
void PjlbxGameLayer::showPreview(int id) {
  Piece& piece = pieces_[id];
  const std::vector<Point> at = pjlbx::placedPositions(piece.cells, drop_);
  if (piece.preview.empty())
    for (size_t i = 0; i < at.size(); ++i) {
      auto* image = stage::Sprite::create(pjlbxCellPicture(id));
      image->setOpacity(kPreviewOpacity);
      image->setName("pjlbx_preview");
      addChild(image, kZPlaced);
      piece.preview.push_back(image);
    }
  for (size_t i = 0; i < at.size() && i < piece.preview.size(); ++i) piece.preview[i]->setPosition(at[i].x, at[i].y);
}

void PjlbxGameLayer::removePreview(int id) {
  for (stage::Sprite* s : pieces_[id].preview) s->removeFromParent();
  // The list must be emptied along with the sprites: showPreview takes an empty list as the sign
  // to create new ones.
  pieces_[id].preview.clear();
}

void PjlbxGameLayer::backToTray(int id) {
  Piece& piece = pieces_[id];
  removePreview(id);
  for (stage::Sprite* s : piece.images) s->removeFromParent();
  piece.images.clear();
  for (stage::Sprite* s : piece.tray) s->setVisible(true);
  // Undoes the flag a part taken off the board still carries, so that it can be picked from the
  // tray again.
  piece.placed = false;
}

// Needs a part in hand and a fitting drop_; touchEnded checks both before calling.
void PjlbxGameLayer::placeHeld() {
  Piece& piece = pieces_[held_];
  removePreview(held_);
  pjlbx::placePart(pass_.board, piece.cells, drop_, held_);
  const std::vector<Point> at = pjlbx::placedPositions(piece.cells, drop_);
  for (size_t i = 0; i < at.size() && i < piece.images.size(); ++i) {
    piece.images[i]->setPosition(at[i].x, at[i].y);
    piece.images[i]->setZ(kZPlaced);
  }
  piece.placed = true;
}

void PjlbxGameLayer::touchEnded(const stage::Touch&) {
  if (!tracked_ && !guideMode_) return;
  tracked_ = false;
  if (gameOver_ || held_ < 0) return;
  // A snap of {0, 0} counts as no landing place and sends the part to the tray, even one that came
  // from the board.
  const bool snapped = !(drop_.snap == Point{0, 0});
  if (!drop_.fits || !snapped) {
    backToTray(held_);
  } else {
    placeHeld();
  }
  // Released after the branches above, since both still need the id.
  held_ = -1;
  if (pjlbx::isWon(pass_.board)) gameOver();
}
