/*
 * Carries state between the hex tangram's screens in the key-value store and one global flag, and
 * builds what those screens show in common. A watched video raises the flag; a per-frame update
 * consumes it through takePendingVideoReward and puts up the popup, whose collect button turns the
 * granted hints into owned ones. openPass stores the chosen level and pass, and the getters read
 * them back through range checks. The makers must be set before a level, pass or game screen can
 * open, and the screen changes made here go through replaceWith, which refuses during a
 * transition.
 */
#include "games/hex/common/pjlbx_common.h"

#include "framework/my_user_helper.h"
#include "framework/rating/game_reputation_layer.h"
#include "games/hex/common/popup_pjlbx.h"
#include "games/hex/rules/hex_keys.h"
#include "games/hex/rules/pass_timer.h"
#include "games/hex/rules/progress.h"
#include "platform/pub_host.h"
#include "platform/zorvane_ad.h"
#include "platform/zorvane_common.h"
#include "shell/audio_helpers.h"
#include "shell/start_scene.h"
#include "shell/xml_file_unit.h"
#include "stage/actions.h"
#include "stage/char_map_label.h"
#include "stage/data/file_utils.h"
#include "stage/data/kv_store.h"
#include "stage/director.h"
#include "stage/scene.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"
#include "stage/ui/keyframe_node.h"
#include "util/log.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

int g_sPJLBX_WATCH_VIDEO_FLAG = 0;

void watchVideoCallback(int code) {
  // Closing the video early, or a video that failed, earns nothing.
  if (code != 0) return;
  g_sPJLBX_WATCH_VIDEO_FLAG = 1;
  stage::KeyValueStore::instance().setBool(pjlbx::keys::kWatchVideo, true);
  zorvane::common::onEvent("video", "start");
}

namespace pjlbx {

std::string text(const std::string& key) {
  XMLFileUnit texts;
  return texts.init(kTextsFile) ? texts.getStringByKey(key) : std::string();
}

void addHintReward(CommonPopupPjlbx* popup, int count) {
  XMLFileUnit texts;
  int offset = 0;
  // atoi gives 0 for an empty or non-numeric text, so a language without the entry keeps the icon
  // at 270 and the number at 320.
  if (texts.init(kTextsFile)) offset = std::atoi(texts.getStringByKey("get_hint_offset").c_str());
  auto* icon = stage::Sprite::create("gameLayer/hint.png");
  icon->setScale(0.8f);
  popup->addToPanel(icon, 270 + offset, 200);
  auto* number = stage::CharMapLabel::create(":" + std::to_string(count), "popupLayer/getPropertyNum.png", 24, 34, '0');
  number->setAnchor(0, 0.5f);
  popup->addToPanel(number, 320 + offset, 200);
}

}  // namespace pjlbx

namespace pjlbx {

CommonPopupPjlbx* createRewardPopup(int reward, bool withVideoButton) {
  CommonPopupPjlbx* popup = CommonPopupPjlbx::create(kBoxLayerName, kPopupLayout, withVideoButton);
  if (!popup) return nullptr;
  CommonPopupPjlbx::setPicture(popup->title(), "popupLayer/box.png");
  CommonPopupPjlbx::setPicture(popup->message(), "popupLayer/textCongratulation.png");
  addHintReward(popup, reward);
  // Overwrites the pending grant rather than adding to it, so only one reward popup may be waiting
  // for collection at a time.
  stage::KeyValueStore::instance().setInt(keys::kHintAddNum, reward);
  // One button, "collect", in the middle of the two.
  stage::Button* left = popup->leftButton();
  stage::Button* right = popup->continueButton();
  if (left && right) {
    right->setVisible(false);
    left->setNormalPicture("popupLayer/btnGet.png");
    left->setPosition((left->x() + right->x()) / 2, left->y());
  }
  return popup;
}

}  // namespace pjlbx

bool takePendingVideoReward(stage::Node* scene) {
  // The flag is cleared only when the popup can go up; a refusal leaves it at 1, so the next frame
  // asks again.
  if (g_sPJLBX_WATCH_VIDEO_FLAG != 1 || !scene || scene->childByName(pjlbx::kBoxLayerName)) return false;
  g_sPJLBX_WATCH_VIDEO_FLAG = 0;
  return true;
}

void CreatePjlbxVideoUI(stage::Node* scene, std::function<void()> onCollected) {
  if (!scene || scene->childByName(pjlbx::kBoxLayerName)) return;
  CommonPopupPjlbx* popup = pjlbx::createRewardPopup(1, false);
  if (!popup) return;
  popup->setHandler([popup, onCollected](int tag) {
    // The popup reports each of its buttons here; tags other than collect must neither pay nor
    // close it.
    if (tag != CommonPopupPjlbx::kTagLeft) return;
    auto& store = stage::KeyValueStore::instance();
    store.setBool(pjlbx::keys::kHasPopup, false);
    // Pays while the popup is still up; the grant is read from the store, not from the popup.
    pjlbx::collectGrantedHints();
    store.setBool(pjlbx::keys::kWatchVideo, false);
    // Removing the popup ends this handler's captures: keep what runs after it first.
    const std::function<void()> after = onCollected;
    popup->removeFromParent();
    if (after) after();
  });
  scene->addChild(popup, 30);
}

void Pjlbx_OverShow(int flag, stage::Node* scene) {
  // The flag must match the host's market: 1 goes with 1, and any other flag is taken as 0.
  // Otherwise nothing is shown.
  if (PUB_getAppLocal() != (flag == 1 ? 1 : 0)) return;
  // The interstitial is the fallback, shown only when the rating dialog reports that it did not
  // appear.
  if (!ns_common::GameReputationLayer::showReputationDialog(scene, 3, 3)) ZorvaneAd::showInterstitial(1);
}

namespace pjlbx {

int ownedHintCount() { return ownedHints(stage::KeyValueStore::instance().getInt(keys::kHintTimes, 0)); }

void collectGrantedHints() {
  auto& store = stage::KeyValueStore::instance();
  store.setInt(keys::kHintTimes, addHints(ownedHintCount(), store.getInt(keys::kHintAddNum, 0)));
  // Zeroing the grant once it is added keeps a repeated collect from paying it again.
  store.setInt(keys::kHintAddNum, 0);
}

int currentLevel() {
  const int l = stage::KeyValueStore::instance().getInt(keys::kChooseLevel, 0);
  // A stored level outside 0..kDifficulties - 1 falls back to the first difficulty, so it can go
  // into file names and keys.
  return l >= 0 && l < kDifficulties ? l : 0;
}

int currentPass() {
  const int p = stage::KeyValueStore::instance().getInt(keys::kChoosePass, 0);
  return shownPass(p, passCountOf(currentLevel()));
}

namespace {

// Must look in the same place as passFilePath: after an update only the writable folder counts,
// before it only the packaged files. If the two disagreed, the list would offer passes that cannot
// be opened.
bool passFileExists(int level, int pass) {
  stage::FileUtils& files = stage::FileUtils::instance();
  if (stage::KeyValueStore::instance().getBool(keys::kHadUpdated, false))
    return files.isFileExist(files.writableDir() + keys::updatePassFile(level, pass));
  return !files.fullPathFor(keys::packagedPassFile(level, pass)).empty();
}

// How many pass files, numbered from 1 without a gap, the difficulty holds, up to most: a binary
// search, so that a damaged count of millions costs a few look-ups.
int heldPassFiles(int level, int most) {
  int lo = 0, hi = most;  // file lo exists (0: trivially), files above hi are not asked about
  while (lo < hi) {
    // Rounds up so that the range always shrinks: with lo 4 and hi 5, mid is 5, while rounding
    // down would give 4 and loop for ever. With 5 files and most 8 it tries files 4 (there), 6
    // (missing) and 5 (there), and returns 5.
    const int mid = lo + (hi - lo + 1) / 2;
    // Files are counted from 1 but pass indices start at 0, hence mid - 1.
    if (passFileExists(level, mid - 1)) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

}  // namespace

int passCountOf(int level) {
  const int stored = stage::KeyValueStore::instance().getInt(keys::passCount(level), kBuiltInPasses);
  // The first call sets no limit from the files, and its result bounds the search; the second call
  // then applies the number of files really found. Each call of this method looks up files again,
  // so it is not free in a loop.
  const int asked = offeredPassCount(stored, std::numeric_limits<int>::max());
  return offeredPassCount(stored, heldPassFiles(level, asked));
}

void playSound(const char* file) {
  if (ns_common::MyUserHelper::getInstance()->GetSoundSwitch()) AudioPlaySound(file);
}

void addBackground(stage::Node* parent) {
  const stage::Size visible = stage::Director::instance().designSize();
  auto* bac = stage::Sprite::create(kBackground);
  bac->setPosition(visible.width / 2, visible.height / 2);
  parent->addChild(bac, 0);
  auto* drift = stage::KeyframeNode::create("homeLayer/bacAnimation/liubianxing beijing donghua.ExportJson");
  if (!drift) return;
  static_cast<stage::Node*>(drift)->setName("pjlbx_bac_animation");
  drift->setPosition(visible.width / 2, visible.height / 2);
  // A slow drift behind the screen: fifteen poses a second look as smooth and cost a quarter.
  drift->setAmbientInterval(1.f / 15);
  parent->addChild(drift, 1);
  drift->play("drift", 0);
  drift->runAction(stage::Sequence::create(
      {stage::DelayTime::create(6.0f), stage::CallFunc::create([drift] { drift->play("drift", 0); })}));
}

std::string passFilePath(int level, int pass) {
  if (stage::KeyValueStore::instance().getBool(keys::kHadUpdated, false))
    return stage::FileUtils::instance().writableDir() + keys::updatePassFile(level, pass);
  const std::string name = keys::packagedPassFile(level, pass);
  const std::string full = stage::FileUtils::instance().fullPathFor(name);
  // A file that is not found keeps its bare name, so the reader still has a name to put in its
  // error line.
  return full.empty() ? name : full;
}

namespace {
ScreenMakers& makers() {
  // Built on first use, so the makers can be set even while other static objects are still being
  // initialised.
  static ScreenMakers m;
  return m;
}

void replaceWith(stage::Scene* scene) {
  if (!scene) return;
  stage::Director& director = stage::Director::instance();
  // A request during a running fade is dropped, not queued, so a double tap does not start a
  // second change.
  if (director.inTransition()) return;
  director.replaceSceneWithFade(scene, 0.3f, stage::Color3B(30, 30, 30));
}

bool hasMaker(bool made, const char* which) {
  // Callers must stop on false: calling an empty std::function throws.
  if (!made) TLOGE("NDK_OUTPUT", "hex tangram %s screen has no maker; the game was not registered", which);
  return made;
}

bool passListShown() {
  stage::Scene* running = stage::Director::instance().runningScene();
  return running && running->childByName(kPassListLayerName);
}
}  // namespace

void setScreenMakers(ScreenMakers m) { makers() = std::move(m); }

void openStartMenu() { replaceWith(CStartScene::create()); }
void openLevelSelection() {
  if (hasMaker(bool(makers().levels), "level")) replaceWith(makers().levels());
}
void openPassSelection() {
  if (hasMaker(bool(makers().passes), "pass")) replaceWith(makers().passes());
}

bool openPass(int level, int pass) {
  auto& kv = stage::KeyValueStore::instance();
  // Stored before the scene is made, so currentLevel() and currentPass() already refer to this
  // pass while the maker runs, and keep doing so if it fails.
  kv.setInt(keys::kChooseLevel, level);
  kv.setInt(keys::kChoosePass, pass);
  if (!hasMaker(bool(makers().game), "game")) return false;
  stage::Scene* scene = makers().game(passFilePath(level, pass));
  if (!scene) {
    // The pass file is missing or damaged (logged by the reader): back to the list.
    if (!passListShown()) openPassSelection();
    return false;
  }
  replaceWith(scene);
  return true;
}

void fitOnBadge(stage::CharMapLabel* number, const stage::Node* badge) {
  if (!number || !badge) return;
  // The badge is a disc: what fits is its width less a rim on each side.
  constexpr float kRim = 5;
  const float room = badge->size().width - 2 * kRim, wide = number->size().width;
  // A badge 40 wide leaves 30 for the number: one 48 wide is scaled to 0.625, one 25 wide goes
  // back to 1. Setting 1 matters when a long number becomes short again.
  number->setScale(wide > room && wide > 0 ? room / wide : 1.0f);
}

stage::Node* makeClock(int seconds, const std::string& digits, int glyphW, int glyphH) {
  // Minutes are not carried into hours: 125 seconds split into 2 and 5, 3600 into 60 and 0. Only
  // the anchor is set below; the caller positions the clock.
  const std::string text = twoDigits(seconds / 60) + ":" + twoDigits(seconds % 60);
  auto* label = stage::CharMapLabel::create(text, digits, glyphW, glyphH, '0');
  label->setAnchor(0.5f, 0.5f);
  return label;
}

}  // namespace pjlbx
