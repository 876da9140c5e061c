#pragma once
// The game-set record of click plus one: its mode number, save name, storage keys and board size.
namespace plusone {

struct GameSetMode {
  int mode;
  const char* saveName;  // also the statistics name; the save file is saveName + ".data"
  const char* localTitle;
  const char* internalName;
  const char* titlePictureZh;
  const char* titlePictureEn;
  const char* bestScoreKey;
  const char* curScoreKey;
  const char* targetKey;
  const char* positionKey;
  const char* positionPreKey;
  const char* costTimeKey;
  const char* stepCountKey;
  const char* loadOldKey;
  const char* buyRefreshKey;
  const char* buyChangeNumberKey;
  const char* buyHammerKey;
  const char* buyUndoKey;
  const char* buyHalfKey;
  const char* buyPauseTimeKey;
  int reserved;
  int columns;
  int rows;
  int rankMode;  // the ranking mode of the scores
};

extern const GameSetMode GAME_SET_MODE_ADDONE;
// The record of the game being played (a copy of GAME_SET_MODE_ADDONE once the scene is made).
extern GameSetMode N2048_CurGameSet;

// Whether one revive is still on offer in this game (key-value store, bool).
inline constexpr const char* kResurgenceKey = "ClickMeAddOneResurgence";
inline constexpr const char* kSoundKey = "OpenSound";
// Presses of any item button, ever (int).
inline constexpr const char* kItemPressKey = "BuyItemCount";
// Gold a revive costs.
inline constexpr int kReviveGold = 50;

}  // namespace plusone
