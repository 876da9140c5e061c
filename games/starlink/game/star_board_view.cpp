/*
 * Draws a pass's grid in two parts: Build lays the fixed tiles and stars once, and Redraw empties
 * and refills three holder nodes from the board's state. Build has to come first, since the other
 * methods do nothing without its node. GrowNewestSegment finds its sprite by the name Redraw gave
 * it, so it belongs after a Redraw. The node is held by a plain pointer, so whoever removes the
 * parent's children must call Forget.
 */
#include "games/starlink/game/star_board_view.h"

#include <string>

#include "stage/actions.h"
#include "stage/node.h"
#include "stage/sprite.h"

using starlink::StarPos;

namespace {

// Drawing order inside the board, back to front.
constexpr int kZBase = 1, kZTint = 2, kZRoad = 3, kZStar = 4, kZMarks = 6;

// Makes names such as "road_3_4". They serve as lookup keys, so the format has to stay the same
// where sprites are named and where they are searched.
std::string CellName(const char* what, int x, int y) {
  return std::string(what) + "_" + std::to_string(x) + "_" + std::to_string(y);
}

}  // namespace

void StarBoardView::Build(stage::Node* parent, int z, const starlink::StarMap& map,
                          const starlink::BoardGeometry& geo, bool guide) {
  geo_ = geo;
  board_ = stage::Node::create();
  board_->setName("star_board");
  parent->addChild(board_, z);
  const int n = map.n;
  const char* tile = guide ? "starLinkGameSceneUI/imgBottom_guide.png" : "starLinkGameSceneUI/imgBottom.png";
  for (int x = 0; x < n; ++x)
    for (int y = 0; y < n; ++y) {
      auto* base = stage::Sprite::create(tile);
      base->setName(CellName("cell", x, y));
      base->setScale(static_cast<float>(geo_.scale));
      base->setPosition(geo_.CentreX(x), geo_.CentreY(y));
      board_->addChild(base, kZBase);
      // The map stores 0 for an empty cell and the picture's number plus one for a star: a value
      // of 3 loads imgstar_2.png.
      const int k = map.At(map.stars, x, y);
      if (!k) continue;
      auto* star = stage::Sprite::create("starLinkGameSceneUI/imgstar_" + std::to_string(k - 1) + ".png");
      star->setName(CellName("star", x, y));
      star->setScale(static_cast<float>(geo_.scale));
      star->setPosition(geo_.CentreX(x), geo_.CentreY(y));
      board_->addChild(star, kZStar);
    }
  for (const char* name : {"star_tints", "star_roads", "star_marks"}) {
    auto* holder = stage::Node::create();
    holder->setName(name);
    // The sixth letter tells the holders apart: 't' for tints, 'r' for roads, anything else for
    // marks. A new holder name would need a look at this test.
    board_->addChild(holder, name[5] == 't' ? kZTint : name[5] == 'r' ? kZRoad : kZMarks);
  }
}

// Tinted tiles, road segments and right marks follow the board's state; the base tiles and the
// stars never change during a pass.
void StarBoardView::Redraw(const starlink::StarBoard& board) {
  if (!board_) return;
  stage::Node* tints = board_->childByName("star_tints");
  stage::Node* roads = board_->childByName("star_roads");
  stage::Node* marks = board_->childByName("star_marks");
  // The holders are emptied, not removed, so their drawing order against the stars stays as Build
  // set it.
  tints->removeAllChildren();
  roads->removeAllChildren();
  marks->removeAllChildren();
  const float scale = static_cast<float>(geo_.scale);
  auto tint = [&](int x, int y, int c) {
    auto* t = stage::Sprite::create("starLinkGameSceneUI/imgBottom_" + std::to_string(c) + ".png");
    t->setName(CellName("tint", x, y));
    t->setScale(scale);
    t->setPosition(geo_.CentreX(x), geo_.CentreY(y));
    tints->addChild(t);
  };
  for (int c = 0; c < starlink::kMaxColours; ++c) {
    const auto& col = board.Colour(c);
    if (!col.present) continue;
    for (size_t i = 0; i < col.road.size(); ++i) {
      const auto& step = col.road[i];
      const int v = board.Value(step.x, step.y);
      // A cell on this road whose value now belongs to another colour is skipped, so it gets
      // neither this colour's tint nor its segment.
      if (starlink::ColourOfValue(v) != c) continue;
      const bool star = starlink::IsStarValue(v);
      // Two kinds of cell are tinted: those with the colour's committed value, and a star at
      // either end of the road. Other cells of an unfinished road show only their segments.
      if (v == starlink::CommittedValue(c) || (star && (i == 0 || i + 1 == col.road.size())))
        tint(step.x, step.y, c);
      // A negative direction means that no segment leaves this cell; it would also index kDx and
      // kDy out of range.
      if (step.dir < 0) continue;
      auto* seg = stage::Sprite::create("starLinkGameSceneUI/imgRoad_" + std::to_string(c) + ".png");
      seg->setName(CellName("road", step.x, step.y));
      seg->setScale(1.05f * scale);
      // The segment is moved from the cell's centre towards its direction by 68 units times the
      // scale, so 34 units at scale 0.5.
      seg->setPosition(geo_.CentreX(step.x) + starlink::kDx[step.dir] * 68 * scale,
                       geo_.CentreY(step.y) + starlink::kDy[step.dir] * 68 * scale);
      // One picture serves all directions: it is used as it is for 1 and 3 and given a quarter
      // turn for 0 and 2.
      if (step.dir == 0 || step.dir == 2) seg->setRotation(90);
      roads->addChild(seg);
    }
    // With fewer than two steps both ends would be the same cell and the marks would lie on top of
    // each other.
    if (col.rightMarked && col.road.size() >= 2) {
      const StarPos ends[2] = {col.road.front().pos(), col.road.back().pos()};
      for (int e = 0; e < 2; ++e) {
        auto* mark = stage::Sprite::create("starLinkGameSceneUI/imgHintRight.png");
        mark->setName((e ? "star_link_right_end_" : "star_link_right_first_") + std::to_string(c));
        mark->setScale(scale);
        mark->setPosition(geo_.CentreX(ends[e].x), geo_.CentreY(ends[e].y));
        marks->addChild(mark);
      }
    }
  }
}

void StarBoardView::GrowNewestSegment(const starlink::StarBoard& board, int c) {
  const auto& road = board.Colour(c).road;
  if (road.size() < 2 || !board_) return;
  const auto& last = road.back();
  // The segment is looked up under the road's last cell; if Redraw drew none there, nothing is
  // animated.
  if (stage::Node* seg = board_->childByName("star_roads")->childByName(CellName("road", last.x, last.y))) {
    // Along the segment's own x axis, turned or not.
    const float full = seg->scaleX();
    // The full scale is read before it is cut. A segment at 1.05 starts at 0.1575 and is back at
    // 1.05 after 0.1 s, with its thickness unchanged.
    seg->setScaleX(full * 0.15f);
    seg->runAction(stage::ScaleTo::create(0.1f, full, seg->scaleY()));
  }
}
