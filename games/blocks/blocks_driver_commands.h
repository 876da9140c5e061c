#pragma once
// Driver commands of the block puzzle:
//   blocks-open                      the game scene at once (without the loading screen)
//   blocks-state                     the game as it stands: board, tray and where its pieces rest,
//                                    scores, gold, props, revive counter, guide, flags
//   blocks-save SCORE BEST TRAY CELLS  writes the saved game a test starts from: TRAY as a,b,c,
//                                    CELLS as 100 digits by index row * 10 + column
//   blocks-gold N                    sets the gold balance
namespace freeblock {

void RegisterBlocksDriverCommands();

}  // namespace freeblock
