#pragma once
// Driver commands that open quick arithmetic's screens directly and read a game's state:
//   arithmetic-levels              the level screen
//   arithmetic-play MODE           the game of a mode (1 to 10) with its start panel
//   arithmetic-state               the running game: counts, clock, the right letter or the hand
//   arithmetic-hand A B C D        the 24 game's current hand replaced by a solvable one
namespace susuan {

void RegisterArithmeticDriverCommands();

}  // namespace susuan
