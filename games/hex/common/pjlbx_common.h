#pragma once
// What the hex tangram's screens share: the reward-video flag and its popup, the end-of-pass
// prompt, sounds, the background animation, the pass files and the ways between the screens.
// The screens sit above this and include it; it names none of them (the game's registration
// hands it their makers).
#include <functional>
#include <string>

namespace stage {
class CharMapLabel;
class Node;
class Scene;
}
class CommonPopupPjlbx;

// 1 when a reward video was watched and its popup is due; the screens' per-frame updates show
// the popup and clear it.
extern int g_sPJLBX_WATCH_VIDEO_FLAG;

// The reward video's answer. Only a watched video (code 0) pays a hint.
void watchVideoCallback(int code);

// True once for a watched video whose popup can show now: while a box or reward popup
// ("getBoxLayer") is open in scene the reward waits for it to close, since both pay through
// "pjlbx_hint_add_num".
bool takePendingVideoReward(stage::Node* scene);

// The hint reward popup ("getBoxLayer") in front of everything in scene; collecting adds the
// granted hints. onCollected runs after that (the game refreshes its count).
void CreatePjlbxVideoUI(stage::Node* scene, std::function<void()> onCollected = {});

// After a won pass: the rating prompt or else an interstitial, for the host's market flag.
void Pjlbx_OverShow(int flag, stage::Node* scene);

namespace pjlbx {

inline constexpr const char* kPopupLayout = "popupLayer/PopupLayer_1.json";
inline constexpr const char* kBackground = "homeLayer/bac.jpg";
inline constexpr const char* kGameLayerName = "pjlbx_game_layer";
inline constexpr const char* kBoxLayerName = "getBoxLayer";
inline constexpr const char* kTextsFile = "pjlbxContent.xml";

// The text of key in the game's keyed texts of the player's language; "" when it is missing.
std::string text(const std::string& key);

// Hints owned, never below 0; collecting adds the granted ones ("pjlbx_hint_add_num"), saturating.
int ownedHintCount();
void collectGrantedHints();

int currentLevel();
int currentPass();
int passCountOf(int level);

// Sounds obey the profile's sound switch.
void playSound(const char* file);
inline void playButtonSound() { playSound("sl_sound/button.mp3"); }

// The background picture centred, and the drifting hexagons, played now and once more after 6 s.
void addBackground(stage::Node* parent);

// The level file of a pass (indices from 0): the update folder once a package was applied,
// else the packaged file.
std::string passFilePath(int level, int pass);

// How the screens are made, set once by the game's registration; a screen without a maker is
// not opened (logged). game makes the pass of a level file, nullptr when the file cannot be
// played.
struct ScreenMakers {
  std::function<stage::Scene*()> levels, passes;
  std::function<stage::Scene*(const std::string& passFile)> game;
};
void setScreenMakers(ScreenMakers makers);

// The pass list's layer, which tells that the pass list is on screen.
inline constexpr const char* kPassListLayerName = "pjlbx_choose_pass_layer";

// The ways between the screens. Opening a pass whose file cannot be read logs and shows the
// pass selection instead.
void openStartMenu();
void openLevelSelection();
void openPassSelection();
bool openPass(int level, int pass);

// The hint icon and ":n" of a reward popup, moved right by the language's "get_hint_offset".
void addHintReward(CommonPopupPjlbx* popup, int count);

// The reward popup ("getBoxLayer"): box title, congratulation, the hint icon with ":reward", and
// one collect button (tag 4); "pjlbx_hint_add_num" holds the reward until it is collected.
CommonPopupPjlbx* createRewardPopup(int reward, bool withVideoButton);

// A number on the round red badge ("gameLayer/numBottom.png"): shrunk to fit inside it when it
// has more digits than the badge holds at full size.
void fitOnBadge(stage::CharMapLabel* number, const stage::Node* badge);

// "mm" : "ss" in a digit strip, centred on (x, y); the strip holds ':' after '9'.
stage::Node* makeClock(int seconds, const std::string& digits, int glyphW, int glyphH);

}  // namespace pjlbx
