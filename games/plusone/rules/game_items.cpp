/*
 * Keeps one mutable record per item in a table built on first use, and does the integer arithmetic
 * for prices, press counts and gold. The text table overwrites the display texts of these same
 * records through Item, so callers should hold references, not copies, if they need the loaded
 * texts.
 */
#include "games/plusone/rules/game_items.h"

#include <climits>

namespace plusone {

namespace {
const char* kDefaultNote = "注：分享游戏，给好评，赢取免费金币\r\n（点击查看详情）";

GameItem* Records() {
  // Item indexes this array with the enumerator's value, so the rows must stay in the order of
  // ItemId.
  static GameItem items[kItemCount] = {
      {"refresh", "重排", "", kDefaultNote, 40, 0, ""},
      {"break", "锤子", "", kDefaultNote, 20, 10, ""},
      {"magiccolor", "变化", "将所选的数字变换为指定的数字。一局游戏最多使用3次。", kDefaultNote, 40, 0, ""},
      {"undo", "悔步", "", kDefaultNote, 5, 0, ""},
      {"half", "变小", "", kDefaultNote, 50, 50, ""},
      {"pausetime", "暂停", "", kDefaultNote, 20, 0, ""},
  };
  return items;
}
}  // namespace

GameItem& Item(ItemId id) { return Records()[int(id)]; }

int ItemPrice(const GameItem& item, int uses) {
  if (uses < 0) uses = 0;
  if (std::string(item.key) == "pausetime") {
    long long price = item.basePrice;
    // With base price 20, three uses give 20 * 2 * 2 * 2 = 160. Leaving the loop once the price
    // reaches INT_MAX keeps the long long from overflowing for a huge use count.
    for (int i = 0; i < uses && price < INT_MAX; ++i) price *= 2;
    return price > INT_MAX ? INT_MAX : int(price);
  }
  const long long price = item.basePrice + (long long)item.priceStep * uses;
  return price > INT_MAX ? INT_MAX : int(price);
}

int ItemPrice(ItemId id, int uses) { return ItemPrice(Item(id), uses); }

int CountItemPress(int stored) {
  if (stored < 0) return 1;
  return stored == INT_MAX ? INT_MAX : stored + 1;
}

int RewardGold(int mode, int score) {
  if (score <= 0) return 0;
  switch (mode) {
    // Integer division drops the remainder: in mode 11 a score of 1499 pays 2 gold, and 499 pays
    // none.
    case 2: case 7: case 9: case 11: return score / 500;
    case 3: case 8: return score / 3000;
    case 4: return score / 2500;
    default: return score / 1000;
  }
}

}  // namespace plusone
