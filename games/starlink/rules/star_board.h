// The grid and road model of a star link pass and every touch rule: drawing a road by dragging,
// the straight-drag fill up to a blocking cell, backtracking, cutting another colour's road and
// giving it back when the drag retracts over the cut, a cut made permanent on lifting, the
// counters, the win test and the hint steps. The screens call these and redraw from the state.
#pragma once

#include <optional>
#include <vector>

#include "games/starlink/rules/star_map.h"
#include "games/starlink/rules/star_types.h"

namespace starlink {

// Cell values: -1 empty, 3c a star of colour c, 3c + 1 a road cell drawn in the current drag,
// 3c + 2 a committed road cell.
inline constexpr int kEmpty = -1;
inline int StarValue(int c) { return 3 * c; }
inline int DrawnValue(int c) { return 3 * c + 1; }
inline int CommittedValue(int c) { return 3 * c + 2; }
inline int ColourOfValue(int v) { return v < 0 ? -1 : v / 3; }
inline bool IsStarValue(int v) { return v >= 0 && v % 3 == 0; }

struct ColourState {
  std::vector<RoadStep> road;      // the player's road, first step always a star
  std::vector<StarPos> solution;   // the solution road
  std::vector<StarPos> cuts;       // where the current drag cut this road
  bool present = false;            // the pass has this colour
  bool finished = false;
  bool cutThisDrag = false;
  bool needsRestore = false;
  bool hinted = false;
  bool rightMarked = false;
};

class StarBoard {
 public:
  // A pass; the solution roads come with the map.
  void Load(const StarMap& map);

  int Size() const { return n_; }
  int Value(int x, int y) const { return cells_[y * n_ + x]; }
  int SolutionAt(int x, int y) const { return solution_[y * n_ + x]; }
  const ColourState& Colour(int c) const { return colours_[c]; }
  int ColourCount() const { return colourCount_; }

  // In the tutorial only the guided colour number may be touched (nullopt: any colour).
  void SetGuidedColour(std::optional<int> colourNumber) { guided_ = colourNumber; }

  // Touches, with the cell under the finger (nullopt: outside the grid). Begin gives false when
  // the touch is refused (one already active, the pass over, a guided cell of another colour).
  bool TouchBegin(std::optional<StarPos> cell);
  void TouchMove(StarPos cell);
  void TouchEnd();
  // A touch the system took away ends like a lifted finger: dropping only the drag state would
  // leave cells drawn in the drag that nothing can touch or commit any more.
  void TouchCancel() { TouchEnd(); }
  bool TouchActive() const { return touchActive_; }
  bool Dragging() const { return dragging_; }
  int DragColour() const { return dragColour_; }
  StarPos Head() const { return head_; }

  // The pass is over: touches are refused from now on.
  void SetOver(bool over) { over_ = over; }
  bool Over() const { return over_; }

  int LinkedCount() const;
  // Road steps whose cell holds their colour, over n * n, times 100. During a drag the far star
  // of a road that is cut is not counted.
  double Coverage() const;
  bool Won() const { return Coverage() >= 100.0; }

  // True when the road of c holds the cells of its solution road, in order or reversed.
  bool MatchesSolution(int c) const;
  // The colour the next hint draws: the first not hinted whose road differs from its solution;
  // -1 when there is none (the hint is then not spent).
  int NextHintColour() const;
  // Hint: marks c hinted and wipes its road, then each HintStep draws the next solution cell
  // (cutting back another colour's road that lies there); false when all steps are drawn.
  void BeginHint(int c);
  bool HintStep(int c);
  // After the last step: right marks and finished flags.
  void EndHint(int c);

 private:
  bool Inside(StarPos p) const { return p.x >= 0 && p.y >= 0 && p.x < n_ && p.y < n_; }
  int& At(StarPos p) { return cells_[p.y * n_ + p.x]; }
  int At(StarPos p) const { return cells_[p.y * n_ + p.x]; }
  bool HoldsColour(StarPos p, int c) const { return ColourOfValue(At(p)) == c; }
  void UpdateFinished(int c);
  void ClearCell(StarPos p);
  void WipeRoad(int c);
  void Cut(int d, StarPos at);
  void Truncate(StarPos at);
  void Restore(int d);
  void AddStep(int c, StarPos p, StarPos from);
  void MarkRight(int c) { colours_[c].rightMarked = MatchesSolution(c); }

  int n_ = 0;
  std::vector<int> cells_;
  std::vector<int> solution_;
  std::vector<ColourState> colours_ = std::vector<ColourState>(kMaxColours);
  int colourCount_ = 0;
  std::optional<int> guided_;
  bool touchActive_ = false, dragging_ = false, over_ = false;
  int dragColour_ = -1;
  StarPos head_;
  size_t hintAt_ = 0;
};

}  // namespace starlink
