/*
 * Draws a pass and keeps the sprites of each piece in step with the player's moves, without
 * knowing the rules itself. draw() must come first, since it sets the layer and fills the tray
 * lists that the other methods use. A piece has up to four groups of sprites under its id: small
 * ones in the tray, full-size images while held or placed, a preview of the landing place, and
 * hints. lift() creates the images, raise() and moveHeld() shift them, and either place() or
 * backToTray() ends the move. The layer owns the sprites; the pointers here are only references.
 */
#include "games/hex/game/pjlbx_board_view.h"

#include <algorithm>

#include "stage/director.h"
#include "stage/node.h"
#include "stage/sprite.h"

using pjlbx::Cell;
using pjlbx::Point;

namespace {

// Drawing order, back to front (the layer's keys and clock stand at 9 and above).
constexpr int kZTrayBac = 2, kZCells = 3, kZTrayParts = 4, kZPlaced = 5, kZHint = 6, kZFinger = 7, kZHeld = 8;
// About 49 percent of 255, shared by previews and hints so the cells below show through.
constexpr uint8_t kHalfOpaque = 125;
// Room between the tray panel's edge and the hexagons nearest to it.
constexpr float kTrayMargin = 18.5f;

}  // namespace

// The pictures per cell value: 0..12 the dark set, 13..25 the light one. Only the light set is
// drawn (entry 13 + value); the dark pictures stay listed with it.
const char* const g_sUrlBlock[26] = {
    "gameLayer/0_bottom.png",   "gameLayer/1_barrier.png",  "gameLayer/2_Dark.png",
    "gameLayer/3_Dark.png",     "gameLayer/4_Dark.png",     "gameLayer/5_Dark.png",
    "gameLayer/6_Dark.png",     "gameLayer/7_Dark.png",     "gameLayer/8_Dark.png",
    "gameLayer/9_Dark.png",     "gameLayer/10_Dark.png",    "gameLayer/11_Dark.png",
    "gameLayer/12_Dark.png",    "gameLayer/0_bottom.png",   "gameLayer/1_barrier.png",
    "gameLayer/2_Light.png",    "gameLayer/3_Light.png",    "gameLayer/4_Light.png",
    "gameLayer/5_Light.png",    "gameLayer/6_Light.png",    "gameLayer/7_Light.png",
    "gameLayer/8_Light.png",    "gameLayer/9_Light.png",    "gameLayer/10_Light.png",
    "gameLayer/11_Light.png",   "gameLayer/12_Light.png"};

std::string pjlbxCellPicture(int value) {
  // A value outside the tables draws the bottom rather than reading past them.
  if (value < 0 || value > pjlbx::kLastPart) value = 0;
  // Value 2 gives entry 15, "gameLayer/2_Light.png".
  return g_sUrlBlock[13 + value];
}

void PjlbxBoardView::draw(stage::Node* layer, const pjlbx::PassData& pass, Point boardOrigin, Point trayOrigin,
                          float bannerOffset) {
  layer_ = layer;
  // Only forgets the pointers of an earlier pass; its sprites stay on the layer they were added
  // to, so the caller hands in a layer without them.
  pieces_ = {};
  finger_ = nullptr;
  drawMap(pass, boardOrigin);
  // Must follow drawMap: the frames are hung on the cell sprites, which are found by name.
  drawMapBoard(pass);
  drawPart(pass, trayOrigin, bannerOffset);
}

void PjlbxBoardView::drawMap(const pjlbx::PassData& pass, Point boardOrigin) {
  for (int c = 0; c < pjlbx::kBoardCols; ++c)
    for (int r = 0; r < pjlbx::kBoardRows; ++r) {
      const int value = pass.board.v[c][r];
      if (value == pjlbx::kNoCell) continue;
      const int type = pass.solution.v[c][r];
      // Blanks are fixed cells with nothing drawn.
      if (value == pjlbx::kFixedCell && type == pjlbx::kTypeBlank) continue;
      // Only fixed cells get the barrier picture; every other cell drawn starts as an empty
      // bottom.
      auto* cell = stage::Sprite::create(pjlbxCellPicture(value == pjlbx::kFixedCell ? 1 : 0));
      const Point at = pjlbx::boardCellPosition(boardOrigin, c, r);
      cell->setPosition(at.x, at.y);
      // drawMapBoard builds the same name to find this cell, so the two must change together.
      cell->setName("board_" + std::to_string(c) + "_" + std::to_string(r));
      layer_->addChild(cell, kZCells);
    }
}

void PjlbxBoardView::drawMapBoard(const pjlbx::PassData& pass) {
  static const char* kSides[6] = {"gameLayer/top.png",    "gameLayer/rightUp.png",  "gameLayer/rightDown.png",
                                  "gameLayer/bottom.png", "gameLayer/leftDown.png", "gameLayer/leftUp.png"};
  // Sides run clockwise from the top. This table, kSides and pjlbx::kNeighbours share one index,
  // so reordering one of them puts edges on the wrong sides.
  static const float kAnchors[6][2] = {{0.5f, 1.0f},  {0.75f, 0.75f}, {0.75f, 0.25f},
                                       {0.5f, 0.0f},  {0.25f, 0.25f}, {0.25f, 0.75f}};
  for (int c = 0; c < pjlbx::kBoardCols; ++c)
    for (int r = 0; r < pjlbx::kBoardRows; ++r) {
      if (pass.board.v[c][r] < 1) continue;
      stage::Node* cell = layer_->childByName("board_" + std::to_string(c) + "_" + std::to_string(r));
      if (!cell) continue;  // a blank draws no frame of its own
      const stage::Size s = cell->size();
      for (int side = 0; side < 6; ++side) {
        const Cell n{c + pjlbx::kNeighbours[side].c, r + pjlbx::kNeighbours[side].r};
        // An edge is drawn only where no cell of value 1 or more adjoins. The neighbour may lie
        // off the board, which is why at() is used here and not a direct index into v.
        if (pass.board.at(n.c, n.r) >= 1) continue;
        auto* piece = stage::Sprite::create(kSides[side]);
        const float ax = kAnchors[side][0], ay = kAnchors[side][1], e = piece->size().width;
        // (ax - 0.5) * 4 is +1 or -1 for the slanted sides and 0 for top and bottom, so only the
        // slanted ones move outwards. With a cell of 100 x 80 and a piece 10 wide, the upper right
        // side lands at x 75 + 5.8 and y 60 + 3.5, while the top side stays at 50, 80.
        const float x = ax * s.width + (ax - 0.5f) * 4 * e * 0.58f;
        const float y = side == 0 || side == 3 ? ay * s.height : ay * s.height + (ay - 0.5f) * 4 * 3.5f;
        piece->setPosition(x, y);
        cell->addChild(piece, 1);
      }
    }
}

void PjlbxBoardView::drawPart(const pjlbx::PassData& pass, Point trayOrigin, float bannerOffset) {
  const stage::Size visible = stage::Director::instance().designSize();
  auto* bac = stage::Sprite::create("gameLayer/downBac.png");
  bac->setName("pklbx_part_bac");
  bac->setAnchor(0.5f, 0);
  bac->setPosition(visible.width / 2, bannerOffset + 140);
  layer_->addChild(bac, kZTrayBac);
  float top = 0;
  for (int c = 0; c < pjlbx::kTrayCols; ++c)
    for (int r = 0; r < pjlbx::kTrayRows; ++r) {
      const int id = pass.tray.v[c][r];
      if (id < pjlbx::kFirstPart) continue;
      const Point at = pjlbx::trayCellPosition(trayOrigin, c, r);
      // This bottom is not recorded in pieces_, so it stays visible as the empty place when the
      // part above it is lifted.
      auto* bottom = stage::Sprite::create(pjlbxCellPicture(0));
      bottom->setScale(0.5f);
      bottom->setPosition(at.x, at.y);
      layer_->addChild(bottom, kZCells);
      auto* part = stage::Sprite::create(pjlbxCellPicture(id));
      part->setScale(0.5f);
      part->setPosition(at.x, at.y);
      part->setName("tray_part_" + std::to_string(id));
      layer_->addChild(part, kZTrayParts);
      pieces_[id].tray.push_back(part);
      top = std::max(top, at.y + pjlbx::kTrayStepY);
    }
  // A crowded tray reaches higher than the panel: the panel grows to hold its top row.
  const float needed = top + kTrayMargin - bac->y(), height = bac->size().height;
  if (height > 0 && needed > height) bac->setScaleY(needed / height);
}

void PjlbxBoardView::lift(int id, const std::vector<Point>& at) {
  Piece& piece = pieces_[id];
  // A piece lifted again still has its old images; without this they would stay behind as doubles.
  for (stage::Sprite* s : piece.images) s->removeFromParent();
  piece.images.clear();
  for (const Point& p : at) {
    auto* image = stage::Sprite::create(pjlbxCellPicture(id));
    image->setName("pjlbx_part_" + std::to_string(id));
    image->setPosition(p.x, p.y);
    layer_->addChild(image, kZHeld);
    // Images keep the order of at; place() pairs its points with them by index, so both lists must
    // name the cells in the same order.
    piece.images.push_back(image);
  }
  // The tray sprites are hidden, not removed, because backToTray() shows them again.
  for (stage::Sprite* s : piece.tray) s->setVisible(false);
}

void PjlbxBoardView::raise(int id, float dy) {
  for (stage::Sprite* s : pieces_[id].images) {
    s->setPosition(s->x(), s->y() + dy);
    // A piece that was placed lies at the lower placed level, so picking it up must bring it back
    // above the others.
    s->setZ(kZHeld);
  }
}

void PjlbxBoardView::moveHeld(int id, float dx, float dy) {
  // Moves by a difference, not to a position, so the caller passes the distance since the last
  // call.
  for (stage::Sprite* s : pieces_[id].images) s->setPosition(s->x() + dx, s->y() + dy);
}

std::vector<Point> PjlbxBoardView::imageCentres(int id) const {
  std::vector<Point> out;
  for (const stage::Sprite* s : pieces_[id].images) out.push_back({s->x(), s->y()});
  return out;
}

void PjlbxBoardView::showPreview(int id, const std::vector<Point>& at) {
  Piece& piece = pieces_[id];
  // The sprites are made once and then only moved, as this can be called again at each move of the
  // finger. Later calls should pass as many points as the first: extra points are ignored, and
  // surplus sprites stay where they were.
  if (piece.preview.empty())
    for (size_t i = 0; i < at.size(); ++i) {
      auto* image = stage::Sprite::create(pjlbxCellPicture(id));
      image->setOpacity(kHalfOpaque);
      image->setName("pjlbx_preview");
      layer_->addChild(image, kZPlaced);
      piece.preview.push_back(image);
    }
  for (size_t i = 0; i < at.size() && i < piece.preview.size(); ++i) piece.preview[i]->setPosition(at[i].x, at[i].y);
}

void PjlbxBoardView::removePreview(int id) {
  for (stage::Sprite* s : pieces_[id].preview) s->removeFromParent();
  // Emptying the list drops pointers to removed sprites and makes the next showPreview() create
  // new ones.
  pieces_[id].preview.clear();
}

void PjlbxBoardView::backToTray(int id) {
  Piece& piece = pieces_[id];
  // The preview goes along with the images; the hints of the piece are left as they are.
  removePreview(id);
  for (stage::Sprite* s : piece.images) s->removeFromParent();
  piece.images.clear();
  for (stage::Sprite* s : piece.tray) s->setVisible(true);
}

void PjlbxBoardView::place(int id, const std::vector<Point>& at) {
  Piece& piece = pieces_[id];
  removePreview(id);
  for (size_t i = 0; i < at.size() && i < piece.images.size(); ++i) {
    piece.images[i]->setPosition(at[i].x, at[i].y);
    // Drops from the held level to the placed one, so the next held piece passes over it. The tray
    // sprites remain hidden.
    piece.images[i]->setZ(kZPlaced);
  }
}

void PjlbxBoardView::addHints(int id, const std::vector<Point>& at) {
  for (const Point& p : at) {
    auto* image = stage::Sprite::create(pjlbxCellPicture(id));
    image->setOpacity(kHalfOpaque);
    image->setName("pjlbx_hint");
    image->setPosition(p.x, p.y);
    layer_->addChild(image, kZHint);
    // Each call adds to the hints already there, and they stay recorded until the next draw().
    pieces_[id].hints.push_back(image);
  }
}

void PjlbxBoardView::setHintsVisible(bool visible) {
  for (Piece& p : pieces_)
    for (stage::Sprite* s : p.hints) s->setVisible(visible);
}

int PjlbxBoardView::visibleHintImages() const {
  int n = 0;
  for (const Piece& p : pieces_)
    for (const stage::Sprite* s : p.hints) n += s->isVisible();
  return n;
}

stage::Sprite* PjlbxBoardView::addFinger() {
  finger_ = stage::Sprite::create("gameLayer/fingerAnimation1.png");
  finger_->setName("pjlbx_guide_finger");
  // Starts hidden; the caller gets the sprite back to place it and show it.
  finger_->setVisible(false);
  layer_->addChild(finger_, kZFinger);
  return finger_;
}

void PjlbxBoardView::removeFinger() {
  if (finger_) finger_->removeFromParent();
  // Reset so that a second call does nothing instead of using a removed sprite.
  finger_ = nullptr;
}
