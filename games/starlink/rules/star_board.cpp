/*
 * Keeps a pass in two forms: cells_ says what each cell shows now, while each colour's road lists
 * its steps in drawing order. A touch runs from TouchBegin() through TouchMove() to TouchEnd().
 * During a drag a crossed road loses its cells but keeps its steps, so backing up can restore it;
 * TouchEnd() makes the loss final. Hints write the same state through BeginHint(), repeated
 * HintStep() calls and EndHint().
 */
#include "games/starlink/rules/star_board.h"

#include <algorithm>

namespace starlink {

void StarBoard::Load(const StarMap& map) {
  n_ = map.n;
  cells_.assign(n_ * n_, kEmpty);
  solution_ = map.solution;
  colours_.assign(kMaxColours, ColourState{});
  colourCount_ = 0;
  for (int i = 0; i < n_ * n_; ++i)
    if (map.stars[i]) {
      // Map numbers start at 1 and colour indexes at 0: number 3 is colour 2, stored as cell value
      // 6.
      cells_[i] = StarValue(map.stars[i] - 1);
      colours_[map.stars[i] - 1].present = true;
    }
  for (int c = 0; c < kMaxColours; ++c) {
    if (c < static_cast<int>(map.roads.size())) colours_[c].solution = map.roads[c];
    colourCount_ += colours_[c].present;
  }
  touchActive_ = dragging_ = over_ = false;
  dragColour_ = -1;
}

// A lone start star is not enough, hence the two steps. TouchMove() refuses foreign stars and the
// start star, so a star at the end is the colour's other one.
void StarBoard::UpdateFinished(int c) {
  const auto& road = colours_[c].road;
  colours_[c].finished = road.size() >= 2 && IsStarValue(At(road.front().pos())) &&
                         IsStarValue(At(road.back().pos()));
}

void StarBoard::ClearCell(StarPos p) {
  if (!IsStarValue(At(p))) At(p) = kEmpty;
}

void StarBoard::WipeRoad(int c) {
  for (const auto& s : colours_[c].road)
    if (HoldsColour(s.pos(), c)) ClearCell(s.pos());
  colours_[c].road.clear();
  colours_[c].finished = false;
}

// Clears d's road from `at` to its end, stopping before the cut recorded last; the steps stay
// so that a retracting drag can give the road back.
void StarBoard::Cut(int d, StarPos at) {
  auto& col = colours_[d];
  // Each further cut lies nearer the road's start. If a road of six cells is cut at the 5th and
  // then the 3rd, the second call clears only 3 and 4; going on would erase the dragged road at 5.
  const bool hasStop = !col.cuts.empty();
  const StarPos stop = hasStop ? col.cuts.back() : StarPos{-1, -1};
  bool from = false;
  for (const auto& s : col.road) {
    if (s.pos() == at) from = true;
    if (!from) continue;
    if (hasStop && s.pos() == stop) break;
    ClearCell(s.pos());
  }
  col.cutThisDrag = true;
  col.cuts.push_back(at);
}

void StarBoard::Truncate(StarPos at) {
  const int owner = ColourOfValue(At(at));
  if (owner < 0) return;
  auto& road = colours_[owner].road;
  auto it = std::find_if(road.begin(), road.end(), [&](const RoadStep& s) { return s.pos() == at; });
  if (it == road.end()) return;
  // A hint, with no drag running, removes the touched cell too.
  if (owner == dragColour_ && dragging_) ++it;  // the touched cell stays on the dragged road
  // Walks back from the end. Removing a step that had cut another road drops that cut and later
  // ones; redrawing waits until all removed cells are clear.
  for (auto r = road.end(); r != it;) {
    --r;
    for (int d = 0; d < kMaxColours; ++d) {
      auto& col = colours_[d];
      if (!col.cutThisDrag) continue;
      auto cut = std::find(col.cuts.begin(), col.cuts.end(), r->pos());
      if (cut == col.cuts.end()) continue;
      col.needsRestore = true;
      col.cuts.erase(cut, col.cuts.end());
    }
    ClearCell(r->pos());
  }
  road.erase(it, road.end());
  for (int d = 0; d < kMaxColours; ++d)
    if (colours_[d].needsRestore) Restore(d);
  UpdateFinished(owner);
}

// Redraws d from its kept steps as committed road, up to the last cut still standing.
void StarBoard::Restore(int d) {
  auto& col = colours_[d];
  col.needsRestore = false;
  for (const auto& s : col.road) {
    if (!col.cuts.empty() && s.pos() == col.cuts.back()) break;
    if (!IsStarValue(At(s.pos()))) At(s.pos()) = CommittedValue(d);
  }
  UpdateFinished(d);
}

void StarBoard::AddStep(int c, StarPos p, StarPos from) {
  if (!IsStarValue(At(p))) At(p) = DrawnValue(c);
  colours_[c].road.push_back({p.x, p.y, DirectionBetween(p, from), c});
}

// True does not mean a drag began: a touch outside the grid or on an empty cell is held, but its
// moves do nothing.
bool StarBoard::TouchBegin(std::optional<StarPos> cell) {
  if (guided_ && cell && Inside(*cell) && SolutionAt(cell->x, cell->y) != *guided_) return false;
  if (touchActive_ || over_) return false;
  touchActive_ = true;
  if (!cell || !Inside(*cell)) return true;
  const int v = At(*cell);
  if (v < 0 || v % 3 == 1) return true;
  const int c = ColourOfValue(v);
  dragColour_ = c;
  head_ = *cell;
  // Must be set before Truncate(), which keeps the touched cell only for the colour being dragged.
  dragging_ = true;
  if (IsStarValue(v)) {
    WipeRoad(c);
    colours_[c].road.push_back({cell->x, cell->y, -1, c});
  } else {
    Truncate(*cell);
  }
  UpdateFinished(c);
  if (!guided_) MarkRight(c);
  for (auto& col : colours_) col.cutThisDrag = false;
  return true;
}

void StarBoard::TouchMove(StarPos target) {
  if (!dragging_ || !Inside(target) || target == head_) return;
  if (guided_ && SolutionAt(target.x, target.y) != *guided_) return;
  const int c = dragColour_;
  auto& col = colours_[c];
  const int tv = At(target);
  const bool ownRoadCell = tv == DrawnValue(c) || tv == CommittedValue(c);
  const bool ownStartStar = !col.road.empty() && col.road.front().pos() == target;
  if (ownRoadCell || ownStartStar) {
    Truncate(target);
    head_ = target;
    return;
  }
  // A finished road can only be shortened, which the branch above handles.
  if (col.finished) return;
  if (target.x != head_.x && target.y != head_.y) return;
  // One of the two is zero: from (2,5) to (6,5) the step is (1,0), taken four times.
  const int dx = (target.x > head_.x) - (target.x < head_.x);
  const int dy = (target.y > head_.y) - (target.y < head_.y);
  while (!(head_ == target)) {
    if (col.finished) break;
    const StarPos next{head_.x + dx, head_.y + dy};
    const int v = At(next);
    const int owner = ColourOfValue(v);
    // The head stops short of a foreign star or its own start. The far star of its own colour is
    // let through and finishes the road.
    if (IsStarValue(v) && (owner != c || col.road.front().pos() == next)) break;
    if (owner == c && !IsStarValue(v)) {
      Truncate(next);
    } else {
      // Cut before drawing: Cut() clears this cell whatever its colour, so it would wipe a step
      // added first.
      if (owner >= 0 && owner != c) Cut(owner, next);
      AddStep(c, next, head_);
    }
    UpdateFinished(c);
    head_ = next;
  }
}

void StarBoard::TouchEnd() {
  for (int d = 0; d < kMaxColours; ++d) {
    auto& col = colours_[d];
    if (col.cutThisDrag) {
      // Everything from the first lost cell on goes, including the far star, which still holds its
      // colour. A road fully restored during the drag loses nothing.
      auto gone = std::find_if(col.road.begin(), col.road.end(),
                               [&](const RoadStep& s) { return !HoldsColour(s.pos(), d); });
      col.road.erase(gone, col.road.end());
    }
    col.cuts.clear();
    col.cutThisDrag = col.needsRestore = false;
  }
  if (dragColour_ >= 0)
    for (const auto& s : colours_[dragColour_].road)
      if (At(s.pos()) == DrawnValue(dragColour_)) At(s.pos()) = CommittedValue(dragColour_);
  for (int c = 0; c < kMaxColours; ++c) {
    if (colours_[c].hinted) MarkRight(c);
    UpdateFinished(c);
  }
  touchActive_ = dragging_ = false;
  dragColour_ = -1;
}

int StarBoard::LinkedCount() const {
  int linked = 0;
  for (const auto& col : colours_) linked += col.present && col.finished;
  return linked;
}

double StarBoard::Coverage() const {
  if (n_ == 0) return 0;
  int covered = 0;
  for (int c = 0; c < kMaxColours; ++c) {
    const auto& col = colours_[c];
    for (size_t i = 0; i < col.road.size(); ++i) {
      const StarPos p = col.road[i].pos();
      if (!HoldsColour(p, c)) continue;
      // Cut() leaves stars in place, so the far star would pass the colour check above.
      if (dragging_ && i + 1 == col.road.size() && i > 0 && IsStarValue(At(p)) && !col.cuts.empty())
        continue;
      ++covered;
    }
  }
  return covered * 100.0 / (n_ * n_);
}

bool StarBoard::MatchesSolution(int c) const {
  const auto& road = colours_[c].road;
  const auto& sol = colours_[c].solution;
  if (road.size() != sol.size() || sol.empty()) return false;
  bool forward = true, backward = true;
  // Both directions count because a road may be started from either star.
  for (size_t i = 0; i < sol.size(); ++i) {
    forward = forward && road[i].pos() == sol[i];
    backward = backward && road[i].pos() == sol[sol.size() - 1 - i];
  }
  return forward || backward;
}

int StarBoard::NextHintColour() const {
  for (int c = 0; c < kMaxColours; ++c)
    if (colours_[c].present && !colours_[c].hinted && !MatchesSolution(c)) return c;
  return -1;
}

// hintAt_ is shared by all colours, so finish one hint before beginning another.
void StarBoard::BeginHint(int c) {
  colours_[c].hinted = true;
  WipeRoad(c);
  hintAt_ = 0;
}

bool StarBoard::HintStep(int c) {
  auto& col = colours_[c];
  if (hintAt_ >= col.solution.size()) return false;
  const StarPos p = col.solution[hintAt_];
  const int owner = ColourOfValue(At(p));
  // Must precede the write below, since Truncate() finds the road to shorten by the cell's current
  // value.
  if (owner >= 0 && owner != c && !IsStarValue(At(p))) Truncate(p);
  if (hintAt_ == 0) {
    col.road.push_back({p.x, p.y, -1, c});
  } else {
    if (!IsStarValue(At(p))) At(p) = CommittedValue(c);
    col.road.push_back({p.x, p.y, DirectionBetween(p, col.solution[hintAt_ - 1]), c});
  }
  ++hintAt_;
  return true;
}

// No comparison is needed once all steps are drawn, as the road was copied from the solution.
// HintStep() leaves c's finished flag alone, so it is set here.
void StarBoard::EndHint(int c) {
  colours_[c].rightMarked = true;
  for (int d = 0; d < kMaxColours; ++d) UpdateFinished(d);
}

}  // namespace starlink
