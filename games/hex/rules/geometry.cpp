#include "games/hex/rules/geometry.h"

#include <algorithm>
#include <cmath>

namespace pjlbx {
namespace {

constexpr float kSqrt3 = 1.7320508f;

// Column and row bounds of the cells whose value passes keep; false when there are none.
template <class G, class Keep>
bool bounds(const G& g, Keep keep, int& minC, int& maxC, int& minR, int& maxR) {
  // The bounds start inverted so that the first kept cell sets them all; maxC stays -1 if there is
  // none.
  minC = G::kCols, maxC = -1, minR = G::kRows, maxR = -1;
  for (int c = 0; c < G::kCols; ++c)
    for (int r = 0; r < G::kRows; ++r)
      if (keep(g.v[c][r])) {
        minC = std::min(minC, c), maxC = std::max(maxC, c);
        minR = std::min(minR, r), maxR = std::max(maxR, r);
      }
  return maxC >= 0;
}

}  // namespace

// The middle of the used columns lands on w / 2. Columns 0 to 8 have their middle at 4, so the
// origin moves right by one step, 62. An empty board keeps the default origin.
Point boardOrigin(float w, float h, const BoardGrid& board) {
  Point o{(w - 682) / 2 + 31, h / 2 - 153};
  int minC, maxC, minR, maxR;
  if (bounds(board, [](int8_t v) { return v > 0; }, minC, maxC, minR, maxR)) {
    o.x += (5 - (minC + maxC) / 2.0f) * kBoardStepX;
    o.y += (7.5f - (minR + maxR) / 2.0f) * kBoardStepY;
  }
  return o;
}

Point trayOrigin(float w, float bannerOffset, const TrayGrid& tray) {
  Point o{(w - 589) / 2 - 10.25f, bannerOffset + 140};
  int minC, maxC, minR, maxR;
  if (bounds(tray, [](int8_t v) { return v > 1; }, minC, maxC, minR, maxR)) {
    o.x += (9.5f - (minC + maxC) / 2.0f) * kTrayStepX;
    // Puts the lowest used row at bannerOffset + 177, whichever row it is.
    o.y += (2 - minR) * kTrayStepY;
  }
  return o;
}

BoardHit hitBoard(Point p, Point origin, const BoardGrid& board) {
  // Row 0's centres lie on the origin line; its hexagons reach half a row below it.
  if (!(p.y > origin.y - kBoardStepY)) return {};
  const float vx = p.x - origin.x + 41, vy = p.y - origin.y + 37;
  const int d = static_cast<int>(vx / 62), f = static_cast<int>(vy / 37);
  const float fx = vx - 62 * d, fy = vy - 37 * f;
  int c = d, r = f;
  // The remainder keeps the sign of the dividend: -1 matches neither parity and keeps (d, f).
  const int parity = (d + f) % 2;
  if (parity == (BoardGrid::kParity + 1) % 2) {
    if (fx < fy / kSqrt3) c = d - 1, r = f;
    else c = d, r = f - 1;
  } else if (parity == BoardGrid::kParity) {
    if (fx < (37 - fy) / kSqrt3) c = d - 1, r = f - 1;
    else c = d, r = f;
  }
  if (!BoardGrid::inside(c, r)) return {};
  return {board.at(c, r), {c, r}};
}

float trayCeiling(Point origin, const BoardGrid& board) {
  int minC, maxC, minR, maxR;
  if (!bounds(board, [](int8_t v) { return v > 0; }, minC, maxC, minR, maxR)) return origin.y - kBoardStepY;
  return origin.y + kBoardStepY * (minR - 1);
}

int hitTray(Point p, Point origin, float ceilingY, const TrayGrid& tray,
            const std::array<bool, kIdCount>& placed) {
  if (!(origin.y < p.y && p.y < ceilingY)) return -1;
  const float vx = p.x - origin.x + 20.5f, vy = p.y - origin.y + 18.5f;
  int c = static_cast<int>(vx / 31), r = static_cast<int>(vy / 18.5f);
  const float fx = vx - 31 * c, fy = vy - 18.5f * r;
  bool movedLeft = false, movedDown = false;
  const int parity = (c + r) % 2;
  if (parity == (TrayGrid::kParity + 1) % 2) {
    if (fx < fy / kSqrt3) c -= 1, movedLeft = true;
    else r -= 1, movedDown = true;
  } else if (parity == TrayGrid::kParity && fx < (18.5f - fy) / kSqrt3) {
    c -= 1, r -= 1, movedLeft = true;
  }
  if (!TrayGrid::inside(c, r)) return -1;
  int id = tray.at(c, r);
  if (id == 0) {
    // A touch between hexagons still belongs to the part next to it. Probes past the tray's
    // edge read 0 and find nothing.
    const bool left = fx < 20.5f && !movedLeft, right = fx > 20.5f || movedLeft;
    const struct {
      bool when;
      int dc, dr;
    } probes[] = {{left, -1, -1}, {left, -1, 1}, {right, 1, 1},
                  {right, 1, -1}, {!movedDown, 0, -2}, {movedDown, 0, 2}};
    for (const auto& probe : probes) {
      if (!probe.when) continue;
      const int v = tray.at(c + probe.dc, r + probe.dr);
      if (v > 1) {
        id = v;
        break;
      }
    }
  }
  if (id < 0 || id >= kIdCount) return 0;
  return placed[id] ? -1 : id;
}

}  // namespace pjlbx
