#pragma once
// The block puzzle's gold balance: a pill with the coin at its left and the balance in the room
// right of the coin. The balance is shrunk to that room when it is wider, so any balance the
// profile can hold (an int, "-2147483648" the widest) stays clear of the coin and inside the pill.
#include <string>

namespace stage {
class Button;
}

namespace freeblock {

// The button at (x, y), its balance text a label named kGoldTextName inside it.
stage::Button* MakeGoldButton(int tag, float x, float y, const std::string& name);
// Shows the balance on a button made by MakeGoldButton.
void ShowGold(stage::Button* button, int gold);

inline constexpr const char* kGoldTextName = "GoldText";

}  // namespace freeblock
