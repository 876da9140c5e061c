#pragma once
// What every quick-arithmetic screen shares: the player's record over the engine's store, the
// play type set by the start menu, the play-time statistics, the post-game prompt, scene changes
// and the small node helpers the screens are built from.
#include <functional>
#include <string>

#include "games/arithmetic/rules/records.h"
#include "stage/geometry.h"

namespace stage {
class Button;
class Label;
class Node;
class Scene;
class Sprite;
}  // namespace stage

namespace susuan {

// The record over the engine's key-value store; its defaults are written on the first use.
SSMyUserHelper& Helper();

// 1 once the start menu opened the level screen (single play, the only type there is).
extern int g_isPlayMode;
// Statistics name of the play type g_isPlayMode.
const char* PlayTypeName();

// Play time: the mark is set on entering a game and reported (twice, by type and by mode) when
// it is left or goes to the background.
void SSStat_GameStartTime();
void SSStat_GameStopTime(const std::string& type, const std::string& mode);

// After a game (flag 1): the rating prompt when it is due, else an interstitial. Flag 0 does
// nothing.
void Susuan_OverShow(int flag, stage::Node* node);

// Every scene change of quick arithmetic: a 1 s fade through (30, 30, 30); ignored while a
// change is already under way.
void ChangeScene(stage::Scene* scene);
void GoToLevels();
void GoToStartMenu();

// Node helpers. A button that acts on release with its tag; a picture; a system-font label.
stage::Button* AddButton(stage::Node* parent, const std::string& picture, int tag, stage::Vec2 at,
                         const std::function<void(int)>& onTag, int z = 2);
stage::Sprite* AddPicture(stage::Node* parent, const std::string& picture, stage::Vec2 at, int z = 1);
stage::Label* AddLabel(stage::Node* parent, const std::string& text, float size, stage::Color3B colour,
                       stage::Vec2 at, int z = 3);
// Shrinks a node so that it is at most maxWidth wide (never grows it).
void FitWidth(stage::Node* node, float maxWidth);

// "%02d:%02d" of a number of seconds.
std::string ClockText(int seconds);

}  // namespace susuan
