#pragma once
// The rules around a game that are not about the board: prices, how often props may be used,
// when a revive is offered, what the tray holds and when the game is over.
#include <array>

#include "games/blocks/rules/board.h"

namespace freeblock {

constexpr int kPropPrice = 100;    // refresh, add cell, delete cell
constexpr int kRevivePrice = 100;
constexpr int kMaxPropUses = 3;    // per game, for each prop
constexpr int kGoldReviveStep = 1;  // what a revive adds to the revive counter
constexpr int kFreeReviveStep = 2;
constexpr int kReviveShapeId = 1;  // a revive deals a single cell into every slot

// Gold is enough for a price when it is above price - 1 (the game's check is "more than 99").
inline bool CanAfford(int gold, int price) { return gold >= price; }
// Whether the revive offer opens for this revive counter: after a gold revive (1, 3) it does not,
// and from 3 on the game simply ends.
inline bool ReviveOffered(int reviveCounter) { return reviveCounter == 0 || reviveCounter == 2; }
// Whether the death goes straight to game over without even asking the offer.
inline bool ReviveSkipped(int reviveCounter) { return reviveCounter > 2; }

// The tray: the shape id in slots 1, 2, 3, 0 for an empty slot.
using Tray = std::array<int, 3>;
inline bool TrayEmpty(const Tray& tray) { return tray[0] == 0 && tray[1] == 0 && tray[2] == 0; }
// Whether no piece left in the tray fits anywhere (an empty tray is refilled before this is asked).
bool NoTrayPieceFits(const Board& board, const Tray& tray);

// The first-run guide: three steps on a fixed board with a fixed tray, each with its target.
constexpr int kGuideSteps = 3;
constexpr std::array<Position, kGuideSteps> kGuideTargets = {{{0, 1}, {0, 5}, {2, 5}}};
constexpr Tray kGuideTray = {2, 10, 4};

}  // namespace freeblock
