/*
 * Runs the screen where the player picks a difficulty. init builds the layout, connects its
 * buttons and marks difficulties whose new passes have not been looked at; onEnter then takes over
 * the pass counts of a downloaded level pack and starts the next update check. The key-value store
 * carries the results: updatePassCallback writes a count and a new flag per difficulty, and
 * onButton clears the flag, saves the chosen difficulty and opens the pass list. Marks hang on the
 * layout, so the layout must exist before one can be shown.
 */
#include "games/hex/select/choose_level_scene.h"

#include "framework/updates/check_update_levels.h"
#include "games/hex/common/pjlbx_common.h"
#include "games/hex/rules/hex_keys.h"
#include "games/hex/rules/progress.h"
#include "platform/zorvane_ad.h"
#include "stage/data/atomic_file.h"
#include "stage/data/file_utils.h"
#include "stage/data/kv_store.h"
#include "stage/director.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"
#include "stage/ui/layout_builder.h"
#include "util/config_file_parser.h"
#include "util/log.h"
#include "util/pub_string.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Indexed by difficulty, so the order must match the levels used in the store keys.
constexpr const char* kLevelButtons[pjlbx::kDifficulties] = {"Button_easy", "Button_medium", "Button_hard",
                                                             "Button_challenge"};
constexpr const char* kBuiltInVersion = "1.2";

stage::KeyValueStore& kv() { return stage::KeyValueStore::instance(); }

std::string updateFolder() {
  return stage::FileUtils::instance().writableDir() + pjlbx::keys::kUpdateName + "/";
}

}  // namespace

ChooseLevelScene* ChooseLevelScene::create() { return stage::makeAutoreleased<ChooseLevelScene>(); }

bool ChooseLevelScene::init() { return initList(ChooseLevelLayer::create()); }

void ChooseLevelScene::goBack() { pjlbx::openStartMenu(); }

ChooseLevelLayer* ChooseLevelLayer::create() { return stage::makeAutoreleased<ChooseLevelLayer>(); }

bool ChooseLevelLayer::init() {
  if (!stage::Layer::init()) return false;
  setName("pjlbx_choose_level_layer");
  createUseDirectory();
  pjlbx::addBackground(this);
  stage::Widget* layout = stage::loadLayout("chooseLevelLayer/chooseLevelsLayer_1.json");
  if (!layout) return true;  // logged by the loader; the screen shows less
  layout->setName("layer_widget");
  addChild(layout, 2);
  // Set before the loop below, because showNewMark does nothing while layout_ is null.
  layout_ = layout;
  for (int level = 0; level < pjlbx::kDifficulties; ++level)
    if (auto* b = stage::findWidgetAs<stage::Button>(layout, kLevelButtons[level])) {
      // The widget's tag alone tells onButton which button was pressed, so every button shares one
      // handler.
      b->setOnClick([this](stage::Widget* w) { onButton(w->tag()); });
      if (kv().getBool(pjlbx::keys::passNew(level), false)) showNewMark(level);
    }
  if (auto* back = stage::findWidgetAs<stage::Button>(layout, "Button_return"))
    back->setOnClick([this](stage::Widget* w) { onButton(w->tag()); });
  return true;
}

void ChooseLevelLayer::createUseDirectory() {
  // Two pictures of the packaged pass folder are copied once into the writable folder
  // "lbxpt_pass", where tools outside the app look for them.
  stage::FileUtils& files = stage::FileUtils::instance();
  const std::string folder = files.writableDir() + "lbxpt_pass";
  stage::FileUtils::createDirectory(folder);
  for (const char* name : {"/block.png", "/block2.png"}) {
    const std::string target = folder + name;
    if (files.isFileExist(target)) continue;
    std::string bytes;
    // A failed read leaves no target behind, so the copy is tried again the next time the layer is
    // built.
    if (!files.readFile(std::string("levelsLayer/pass") + name, bytes)) continue;
    // Whole or not at all: a half picture would count as copied at every later start.
    stage::writeFileAtomically(target, bytes);
  }
}

void ChooseLevelLayer::onEnter() {
  stage::Layer::onEnter();
  isUpdateLevel();
}

void ChooseLevelLayer::isUpdateLevel() {
  std::string version;
  CConfigFileParser announcement(updateFolder() + "game_levels_update.txt");
  announcement.GetValueByKey(std::string("version"), version);
  // Without an announcement file or a version in it, the check runs with the built-in version.
  if (version.empty()) version = kBuiltInVersion;
  ns_common::CCheckUpdateLevels* updates = ns_common::CCheckUpdateLevels::Instance();
  if (updates->HasDownLoadlevels(pjlbx::keys::kUpdateName) == 1) updatePassCallback();
  updates->CheckHasNewLevels(pjlbx::keys::kUpdateName, version);
}

// The announcement numbers difficulties from 1, while store keys and files take a level from 0. A
// difficulty that is skipped keeps its stored count.
void ChooseLevelLayer::updatePassCallback() {
  CConfigFileParser announcement(updateFolder() + "game_levels_update.txt");
  stage::FileUtils& files = stage::FileUtils::instance();
  for (int number = 1; number <= pjlbx::kDifficulties; ++number) {
    std::string text;
    announcement.GetValueByKey("updatePassNum" + std::to_string(number), text);
    // A number that is no int (or none at all) announces nothing.
    int blocks = 0;
    if (PUB_atoi(text.c_str(), blocks) != 0 || blocks <= 0) continue;
    const int level = number - 1;
    // The callback gets pass numbers from 1, but file names are built from an index, hence pass -
    // 1.
    const int count = pjlbx::downloadedPassCount(blocks, [&](int pass) {
      return files.isFileExist(files.writableDir() + pjlbx::keys::updatePassFile(level, pass - 1));
    });
    if (count < pjlbx::kPassesPerPage) {
      TLOGE("NDK_OUTPUT", "hex update: difficulty %d announces %d blocks of passes, the folder holds none, %s, %d",
            number, blocks, __FILE__, __LINE__);
      continue;
    }
    // Read before the new count overwrites it. With 60 stored, 2 blocks announce 100; if 85 files
    // are there, count is 80 and the difficulty is marked. An equal or smaller count is stored
    // without a mark.
    const int before = kv().getInt(pjlbx::keys::passCount(level), pjlbx::kBuiltInPasses);
    kv().setInt(pjlbx::keys::passCount(level), count);
    if (count > before) {
      kv().setBool(pjlbx::keys::passNew(level), true);
      showNewMark(level);
    }
  }
  // Set even when every difficulty was skipped above.
  kv().setBool(pjlbx::keys::kHadUpdated, true);
}

void ChooseLevelLayer::showNewMark(int level) {
  if (!layout_) return;
  const std::string name = "img_new_update_" + std::to_string(level);
  // Both init and updatePassCallback may ask for the same mark; the name per level keeps it
  // single.
  if (layout_->childByName(name)) return;
  stage::Widget* button = stage::findWidgetByName(layout_, kLevelButtons[level]);
  if (!button) return;
  auto* mark = stage::Sprite::create("chooseLevelLayer/new.png");
  mark->setName(name);
  // The mark is a child of the layout, not of the button, so the button's position is added to the
  // offset.
  mark->setPosition(button->x() + 245, button->y() + 70);
  layout_->addChild(mark, 5);
}

void ChooseLevelLayer::onButton(int tag) {
  pjlbx::playButtonSound();
  // The difficulty tags must be consecutive from kTagEasy in level order, since the difference is
  // stored as the level.
  if (tag >= kTagEasy && tag < kTagEasy + pjlbx::kDifficulties) {
    const int level = tag - kTagEasy;
    kv().setBool(pjlbx::keys::passNew(level), false);
    kv().setInt(pjlbx::keys::kChooseLevel, level);
    pjlbx::openPassSelection();
  } else if (tag == kTagReturn) {
    pjlbx::openStartMenu();
  }
}
