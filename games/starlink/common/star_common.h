#pragma once
// What the star link screens share: the stored values through the engine's store, the texts of
// "starLinkContent.xml", sounds, loading a pass's map, the ways between the screens and the
// reward videos' pay. The screens sit above this and include it; it names none of them (the
// game's registration hands it their makers).
#include <functional>
#include <string>

#include "games/starlink/rules/star_map.h"
#include "games/starlink/rules/star_store.h"

namespace stage {
class Node;
class Scene;
}

namespace starlink {

inline constexpr const char* kGameLayerName = "star_link_game_layer";
inline constexpr const char* kShopLayerName = "star_link_shop_layer";
inline constexpr const char* kEndLayerName = "star_link_end_layer";
inline constexpr const char* kStopLayerName = "star_link_stop_layer";
inline constexpr const char* kHintLayerName = "star_link_hint_layer";
inline constexpr const char* kBoxLayerName = "getBoxLayer";
inline constexpr const char* kBackground = "starLinkHomePageSceneUI/bac.png";
inline constexpr const char* kUpdateName = "starLink_update";

// The engine's key-value store as the rules see it.
StarStore& Store();

int CurrentLevel();
int CurrentPass();

// How many passes the map files of the difficulty hold: the built-in file's 50, or once a
// package was applied what its folder holds (read once, until ForgetPassesHeld).
int PassesHeld(int level);
void ForgetPassesHeld();
// The difficulty's pass count as every screen uses it: the stored count within what is held.
int PassCountOf(int level);

// A text of "starLinkContent.xml" in the running language ("" when missing, logged).
std::string Text(const std::string& key);

void PlayButtonSound();  // the game's buttons, under the music switch
void PlayChooseSound();  // the selection screens' buttons, under the sound switch

// Pass P of difficulty L from its map file (packaged, or the update folder once a package was
// applied); false with a logged error when the file or its entry cannot be used.
bool LoadPassMap(int level, int pass, StarMap& out);

// How the screens are made, set once by the game's registration; a screen without a maker is
// not opened (logged).
struct ScreenMakers {
  std::function<stage::Scene*()> levels, passes, game;
};
void SetScreenMakers(ScreenMakers makers);

// The screens, through a short fade.
void OpenStartMenu();
void OpenLevelSelection();
void OpenPassSelection();
void OpenGame();

// The reward videos of the end and stop layers: a watched video (code 0) pays 100 gold and
// marks the video watched; true when it paid (the caller then shows the new balance).
bool PayCoinVideo(int code);

}  // namespace starlink
