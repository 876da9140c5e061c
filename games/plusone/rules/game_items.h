#pragma once
// The items of the number games, their prices and use limit, and the gold a finished game pays.
// Only the change item ("magiccolor") is offered by click plus one; the others are kept with
// their prices because the text table and the statistics name them.
#include <string>

namespace plusone {

struct GameItem {
  const char* key;   // also the item's statistics name
  std::string name;  // the three display texts, replaced by the text table
  std::string description;
  std::string note;
  int basePrice = 0;
  int priceStep = 0;
  std::string picture;  // "" = none
};

enum class ItemId { Refresh, Break, MagicColor, Undo, Half, PauseTime };
inline constexpr int kItemCount = 6;

// The item's record (built with its default texts on first use).
GameItem& Item(ItemId id);

// The price of the next use after `uses` uses: "pausetime" doubles from its base price, every
// other item adds its step per use.
int ItemPrice(const GameItem& item, int uses);
int ItemPrice(ItemId id, int uses);
// An item can be used at most three times a game.
inline constexpr int kMaxItemUses = 3;
inline bool CanUseItem(int uses) { return uses >= 0 && uses < kMaxItemUses; }

// The count of item-button presses after one more, from the stored count read back: never below
// 0, stopping at the largest int.
int CountItemPress(int stored);

// Gold a finished game pays for its score in the game-set mode (click plus one is mode 11: one
// gold per 500 points); never negative.
int RewardGold(int mode, int score);

}  // namespace plusone
