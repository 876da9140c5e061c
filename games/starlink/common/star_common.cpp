/*
 * Gathers what the star link screens share: stored settings, texts, button sounds, map loading,
 * scene changes, a popup base and the reward for a watched video. Settings go through Store, which
 * forwards to the engine's key-value store, so the level and pass chosen on one screen are read
 * back on another. The Open functions all pass through ReplaceWith, which decides whether the
 * change takes place.
 */
#include "games/starlink/common/star_common.h"

#include "framework/my_user_helper.h"
#include "games/starlink/game/star_link_game_layer.h"
#include "games/starlink/game/star_link_game_scene.h"
#include "games/starlink/select/star_choose_level_scene.h"
#include "games/starlink/select/star_choose_pass_scene.h"
#include "shell/audio_helpers.h"
#include "shell/start_scene.h"
#include "shell/xml_file_unit.h"
#include "stage/data/file_utils.h"
#include "stage/data/kv_store.h"
#include "stage/director.h"
#include "stage/input.h"
#include "stage/layer.h"
#include "stage/scene.h"
#include "stage/sprite.h"
#include "util/log.h"

namespace starlink {
namespace {

// Holds no data of its own; every call goes straight to the engine's single key-value store.
class EngineStore : public StarStore {
 public:
  int GetInt(const std::string& key, int fallback) override { return kv().getInt(key, fallback); }
  void SetInt(const std::string& key, int value) override { kv().setInt(key, value); }
  bool GetBool(const std::string& key, bool fallback) override { return kv().getBool(key, fallback); }
  void SetBool(const std::string& key, bool value) override { kv().setBool(key, value); }

 private:
  static stage::KeyValueStore& kv() { return stage::KeyValueStore::instance(); }
};

// A null scene is ignored. A request made while another transition runs is dropped, not queued, so
// a second quick tap on a button does not start a second change.
void ReplaceWith(stage::Scene* scene) {
  if (!scene) return;
  stage::Director& director = stage::Director::instance();
  if (director.inTransition()) return;
  director.replaceSceneWithFade(scene, 0.3f, stage::Color3B(30, 30, 30));
}

}  // namespace

StarStore& Store() {
  static EngineStore store;
  return store;
}

// A stored level outside 0 to kDifficultyCount - 1 counts as 0, so callers can use the result as
// an index.
int CurrentLevel() {
  const int level = Store().GetInt(keys::kChooseLevel, 0);
  return level >= 0 && level < kDifficultyCount ? level : 0;
}
// Only the lower bound is checked here; a pass beyond the available maps shows up when LoadPassMap
// fails.
int CurrentPass() {
  const int pass = Store().GetInt(keys::kChoosePass, 0);
  return pass >= 0 ? pass : 0;
}

// The table is opened anew on each call, so a caller that needs a text often should keep it.
std::string Text(const std::string& key) {
  XMLFileUnit texts;
  if (!texts.init("starLinkContent.xml")) {
    TLOGE("NDK_OUTPUT", "starLinkContent.xml not found, %s, %d", __FILE__, __LINE__);
    return "";
  }
  return texts.getStringByKey(key);
}

void PlayButtonSound() {
  if (ns_common::MyUserHelper::getInstance()->GetMusicSwitch()) AudioPlaySound("btnPress.mp3");
}
void PlayChooseSound() {
  if (ns_common::MyUserHelper::getInstance()->GetSoundSwitch()) AudioPlaySound("sl_sound/button.mp3");
}

// Use out only when the answer is true: the grid size is compared after the entry has been read
// into it, so a refused map may already have changed it.
bool LoadPassMap(int level, int pass, StarMap& out) {
  const int n = GridSizeOf(level);
  stage::FileUtils& files = stage::FileUtils::instance();
  std::string path = MapFileName(n, pass);
  // Passes from kPassesPerFile on are read from the update folder in the writable directory; once
  // kHadUpdated is stored, the earlier ones are too.
  if (pass >= kPassesPerFile || Store().GetBool(keys::kHadUpdated, false))
    path = files.writableDir() + kUpdateName + "/" + path;
  std::string text, error;
  if (!files.readFile(path, text)) {
    TLOGE("NDK_OUTPUT", "star link map %s cannot be read, %s, %d", path.c_str(), __FILE__, __LINE__);
    return false;
  }
  // An empty error here means the entry was read but its size does not match the level. Passes
  // count from 0, and the log shows them from 1.
  if (!ReadMapEntry(text, MapElementOfPass(pass), out, error) || out.n != n) {
    TLOGE("NDK_OUTPUT", "star link map %s pass %d unusable: %s, %s, %d", path.c_str(), pass + 1,
          error.empty() ? "wrong grid size" : error.c_str(), __FILE__, __LINE__);
    return false;
  }
  return true;
}

void OpenStartMenu() { ReplaceWith(CStartScene::create()); }
void OpenLevelSelection() { ReplaceWith(StarLinkChooseLevelScene::create()); }
void OpenPassSelection() { ReplaceWith(StarLinkChoosePassScene::create()); }
void OpenGame() { ReplaceWith(StarLinkGameScene::createScene()); }

// The caller adds the returned layer to its scene and can find the panel by its name to put
// content on it.
stage::Node* MakeModalLayer(const std::string& name) {
  const stage::Size visible = stage::Director::instance().designSize();
  // The dimming is a child: a layer's own opacity would fade the panel and keys with it.
  auto* layer = stage::Layer::create();
  layer->setSize(visible);
  layer->setName(name);
  layer->addChild(stage::LayerColor::create(stage::Color4B(0, 0, 0, 150), visible), 0);
  stage::TouchListener* touches = stage::listenTouches(layer, true);
  // Answering true claims each touch that reaches the layer, wherever it lands, not only those on
  // the panel.
  touches->onBegan = [](const stage::Touch&) { return true; };
  auto* panel = stage::Sprite::create("starLinkEndLayer/vitualBac.png");
  panel->setName("star_popup_panel");
  panel->setPosition(visible.width / 2, visible.height / 2);
  layer->addChild(panel, 1);
  return layer;
}

// Any code but 0 gives nothing. The gold and the flag are stored before the scene is looked at, so
// the reward counts even if the player has left the game.
void StarLinkCoinVideoCallback(int code) {
  if (code != 0) return;
  ns_common::MyUserHelper::getInstance()->changeUserGold(100);
  Store().SetBool(keys::kWatchedVideo, true);
  stage::Scene* running = stage::Director::instance().runningScene();
  if (!running) return;
  // The cast gives null when the running scene has no such layer or it is of another type; then
  // there is no gold display to refresh.
  if (auto* layer = dynamic_cast<StarLinkGameLayer*>(running->childByName(kGameLayerName)))
    layer->refreshGoldNum();
}

}  // namespace starlink
