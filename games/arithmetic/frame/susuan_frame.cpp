/*
 * Gives the arithmetic screens their common services on top of the engine. Play time runs from a
 * start call to the next stop call through one file-level mark, while the play type index picks a
 * statistics name. Both navigation helpers go through ChangeScene, so its guard against
 * overlapping transitions covers them too. The node helpers centre what they create, attach it to
 * the parent and return it for further setup.
 */
#include "games/arithmetic/frame/susuan_frame.h"

#include <cstdio>

#include "framework/rating/game_reputation_layer.h"
#include "games/arithmetic/frame/engine_store.h"
#include "platform/zorvane_ad.h"
#include "platform/zorvane_common.h"
#include "shell/start_scene.h"
#include "shell/scene_registry.h"
#include "stage/director.h"
#include "stage/label.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"
#include "util/pub_time.h"

namespace susuan {

namespace {

// Tick count at the start of the running measurement; 0 means none is running.
uint64_t g_playMark = 0;
constexpr const char* kPlayTypes[] = {"", "susuan_danji", "susuan_lianji", "susuan_haoyou"};

}  // namespace

int g_isPlayMode = 0;

SSMyUserHelper& Helper() {
  // Declared before helper, so the store is built first and destroyed last, outliving the object
  // that is given it.
  static EngineIntStore store;
  static SSMyUserHelper helper(store);
  return helper;
}

const char* PlayTypeName() {
  // An index outside 0 to 3 falls back to the empty name instead of reading past the table.
  return g_isPlayMode >= 0 && g_isPlayMode <= 3 ? kPlayTypes[g_isPlayMode] : kPlayTypes[0];
}

void SSStat_GameStartTime() {
  const uint64_t now = PUB_GetTickCount();
  // A genuine tick of 0 is stored as 1, since 0 would read as not started.
  g_playMark = now == 0 ? 1 : now;
}

void SSStat_GameStopTime(const std::string& type, const std::string& mode) {
  if (g_playMark == 0) return;
  const int64_t spent = int64_t(PUB_GetTickCount() - g_playMark);
  // Clearing the mark makes a repeated stop harmless: start at 1000 and stop at 61000 reports
  // 60000 under both events, and a second stop returns early.
  g_playMark = 0;
  zorvane::common::onEventDuration("susuan_playtime", type, spent);
  zorvane::common::onEventDuration(type + "_playtime", mode, spent);
}

void Susuan_OverShow(int flag, stage::Node* node) {
  if (flag != 1) return;
  if (!ns_common::GameReputationLayer::showReputationDialog(node, 3, 3)) ZorvaneAd::showInterstitial(1);
}

void ChangeScene(stage::Scene* scene) {
  stage::Director& director = stage::Director::instance();
  // A second request while one change runs (a back key during the fade) changes nothing.
  if (!scene || director.inTransition()) return;
  director.replaceSceneWithFade(scene, 1.0f, stage::Color3B(30, 30, 30));
}

void GoToLevels() { ChangeScene(shell::createRegisteredScene(shell::scenes::kArithmetic)); }

void GoToStartMenu() { ChangeScene(CStartScene::create()); }

stage::Button* AddButton(stage::Node* parent, const std::string& picture, int tag, stage::Vec2 at,
                         const std::function<void(int)>& onTag, int z) {
  auto* button = stage::Button::create(picture);
  button->setAnchor(0.5f, 0.5f);
  button->setPosition(at);
  button->setTag(tag);
  // The callback and tag are captured by copy, so the caller's function object may go away before
  // a click.
  button->setOnClick([onTag, tag](stage::Widget*) { onTag(tag); });
  parent->addChild(button, z);
  return button;
}

stage::Sprite* AddPicture(stage::Node* parent, const std::string& picture, stage::Vec2 at, int z) {
  auto* sprite = stage::Sprite::create(picture);
  sprite->setAnchor(0.5f, 0.5f);
  sprite->setPosition(at);
  parent->addChild(sprite, z);
  return sprite;
}

stage::Label* AddLabel(stage::Node* parent, const std::string& text, float size, stage::Color3B colour,
                       stage::Vec2 at, int z) {
  auto* label = stage::Label::create(text, size);
  label->setAnchor(0.5f, 0.5f);
  label->setColor(colour);
  label->setPosition(at);
  parent->addChild(label, z);
  return label;
}

void FitWidth(stage::Node* node, float maxWidth) {
  const float w = node->size().width;
  // A node 240 wide with a limit of 190 gets scale 0.79.
  if (w > maxWidth && w > 0) node->setScale(maxWidth / w);
}

std::string ClockText(int seconds) {
  char text[32];
  // Minutes are not carried into hours: 3725 seconds gives 62:05.
  snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
  return text;
}

}  // namespace susuan
