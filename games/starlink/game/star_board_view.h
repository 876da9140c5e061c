#pragma once
// The grid of a star link pass on screen: the base tiles and stars, drawn once for the pass, and
// the tinted tiles, road segments and right marks, drawn again from the board's state after
// every change, so that what is shown is always what the rules hold.
#include "games/starlink/rules/star_board.h"
#include "games/starlink/rules/star_geometry.h"
#include "games/starlink/rules/star_map.h"

namespace stage {
class Node;
}

class StarBoardView {
 public:
  // The grid as the node "star_board" under parent, at the given z order.
  void Build(stage::Node* parent, int z, const starlink::StarMap& map, const starlink::BoardGeometry& geo, bool guide);
  // The nodes went with their parent's children: nothing is drawn until the next Build.
  void Forget() { board_ = nullptr; }
  void Redraw(const starlink::StarBoard& board);
  // A hint's newest segment of colour c grows from 15 % of its length to all of it.
  void GrowNewestSegment(const starlink::StarBoard& board, int c);

 private:
  stage::Node* board_ = nullptr;
  starlink::BoardGeometry geo_;
};
