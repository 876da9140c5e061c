/*
 * Shows the difficulty screen: one button per difficulty, with won and total passes beside the
 * open ones. The layer's init builds the nodes by name, and refreshFinishPass and showNewMark
 * later find them by those names. On each enter, isUpdatePass looks for a downloaded package; if
 * there is one, updatePassCallback recounts its passes, stores the counts and refreshes the
 * labels. onButton leads back to the start menu, or on to the game or the pass selection. Progress
 * and flags live in starlink::Store(), not in the scene.
 */
#include "games/starlink/select/star_choose_level_scene.h"

#include <cstdlib>
#include <map>

#include "framework/updates/check_update_levels.h"
#include "games/starlink/common/star_common.h"
#include "games/starlink/rules/star_progress.h"
#include "stage/char_map_label.h"
#include "stage/data/file_utils.h"
#include "stage/director.h"
#include "stage/label.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"
#include "util/config_file_parser.h"

namespace {

constexpr const char* kBuiltInVersion = "1.0";
// Buttons run downward from y = 960 in steps of 170, so level 4 sits at 960 - 680 = 280.
constexpr float kButtonX = 330, kFirstButtonY = 960, kButtonStep = 170;

// The announcement sits in the same update folder that updatePassCallback reads the package's map
// files from.
std::string AnnouncementPath() {
  return stage::FileUtils::instance().writableDir() + starlink::kUpdateName + "/game_levels_update.txt";
}

// init gives the buttons these names and showNewMark looks them up, so both must use this
// function.
std::string LevelName(int level) { return "star_level_btn_" + std::to_string(level); }

}  // namespace

StarLinkChooseLevelScene* StarLinkChooseLevelScene::create() {
  return stage::makeAutoreleased<StarLinkChooseLevelScene>();
}

bool StarLinkChooseLevelScene::init() {
  if (!CBaseScene::init()) return false;
  // This screen's own popup flag (the hex tangram keeps its own under another key).
  starlink::Store().SetBool(starlink::keys::kHasPopup, false);
  auto* layer = StarLinkChooseLevelLayer::create();
  if (!layer) return false;
  addChild(layer, 2);
  return true;
}

// With a popup open, the first press only removes it and clears the flag; the next press leaves
// the screen. A popup that is closed another way has to clear the flag too, or one back press is
// used up here.
void StarLinkChooseLevelScene::onBackKey() {
  if (starlink::Store().GetBool(starlink::keys::kHasPopup, false)) {
    removeChildByName(starlink::kBoxLayerName);
    starlink::Store().SetBool(starlink::keys::kHasPopup, false);
    return;
  }
  starlink::OpenStartMenu();
}

StarLinkChooseLevelLayer* StarLinkChooseLevelLayer::create() {
  return stage::makeAutoreleased<StarLinkChooseLevelLayer>();
}

// Locked difficulties get a button but no plate or count labels. The name lookups in
// refreshFinishPass depend on that difference.
bool StarLinkChooseLevelLayer::init() {
  if (!stage::Layer::init()) return false;
  setName("star_link_choose_level_layer");
  const stage::Size visible = stage::Director::instance().designSize();
  auto* bac = stage::Sprite::create(starlink::kBackground);
  bac->setPosition(visible.width / 2, visible.height / 2);
  addChild(bac, 0);
  auto* title = stage::Sprite::create("starLinkChooseLevelLayer/imgTitle.png");
  title->setName("star_level_title");
  title->setPosition(visible.width / 2, 1130);
  addChild(title, 2);
  auto* back = stage::Button::create("starLinkChooseLevelLayer/return.png");
  back->setName("star_level_return");
  back->setTag(kTagReturn);
  back->setAnchor(0.5f, 0.5f);
  back->setPosition(70, 1200);
  back->setOnClick([this](stage::Widget* w) { onButton(w->tag()); });
  addChild(back, 3);
  const int open = starlink::OpenLevel(starlink::Store());
  static const char* kPictures[starlink::kDifficultyCount] = {
      "starLinkChooseLevelLayer/btnEasy.png", "starLinkChooseLevelLayer/btnMedium.png",
      "starLinkChooseLevelLayer/btnHard.png", "starLinkChooseLevelLayer/vantorChallengeOpen.png",
      "starLinkChooseLevelLayer/btnHardestOpen.png"};
  for (int level = 0; level < starlink::kDifficultyCount; ++level) {
    // OpenLevel is at least 2, so only levels 3 and 4 can be locked, which is why two locked
    // pictures are enough.
    const bool locked = level > open;
    std::string picture = kPictures[level];
    if (locked) picture = level == 3 ? "starLinkChooseLevelLayer/vantorChallenge.png"
                                     : "starLinkChooseLevelLayer/btnHardestLock.png";
    auto* button = stage::Button::create(picture);
    button->setName(LevelName(level));
    button->setTag(kTagFirstLevel + level);
    button->setAnchor(0.5f, 0.5f);
    button->setPosition(kButtonX, kFirstButtonY - kButtonStep * level);
    button->setOnClick([this](stage::Widget* w) { onButton(w->tag()); });
    addChild(button, 3);
    if (locked) {
      // The button no longer takes touches, and onButton checks the level again on its own.
      button->setTouchEnabled(false);
      continue;
    }
    // Passes won of the difficulty's passes, right of its button.
    auto* plate = stage::Sprite::create("starLinkChooseLevelLayer/imgCountBottom.png");
    plate->setName("Image_10_" + std::to_string(level));
    plate->setPosition(600, button->y());
    addChild(plate, 3);
    // The two labels meet at one x: this one is anchored at its right edge and the total at its
    // left, so both grow outward from the split. The texts "0" and "/0" only last until
    // refreshFinishPass runs below.
    auto* won = stage::CharMapLabel::create("0", "starLinkChooseLevelLayer/num.png", 24, 36, '/');
    won->setName("AtlasLabel_finishNum_" + std::to_string(level));
    won->setAnchor(1, 0.5f);
    won->setPosition(592, button->y());
    addChild(won, 4);
    auto* all = stage::CharMapLabel::create("/0", "starLinkChooseLevelLayer/num.png", 24, 36, '/');
    all->setName("AtlasLabel_passNum_" + std::to_string(level));
    all->setAnchor(0, 0.5f);
    all->setPosition(592, button->y());
    addChild(all, 4);
  }
  // This has to follow the loop, because it finds the labels by name among the children.
  refreshFinishPass();
  // Marks come after the buttons because showNewMark takes its position from them. Levels above
  // open are left out and keep their stored flag for a later visit.
  for (int level = 0; level <= open && level < starlink::kDifficultyCount; ++level)
    if (starlink::Store().GetBool(starlink::keys::PassNew(level), false)) showNewMark(level);
  return true;
}

void StarLinkChooseLevelLayer::onEnter() {
  stage::Layer::onEnter();
  // Runs on each enter, not just once in init, so a package that arrived in the meantime is picked
  // up when the screen is entered again.
  isUpdatePass();
}

void StarLinkChooseLevelLayer::refreshFinishPass() {
  auto& store = starlink::Store();
  for (int level = 0; level < starlink::kDifficultyCount; ++level) {
    auto* all = dynamic_cast<stage::CharMapLabel*>(childByName("AtlasLabel_passNum_" + std::to_string(level)));
    auto* won = dynamic_cast<stage::CharMapLabel*>(childByName("AtlasLabel_finishNum_" + std::to_string(level)));
    // Locked difficulties have no labels and are skipped.
    if (!all || !won) continue;
    const int passes = starlink::PassCountOf(level);
    const std::string allText = "/" + std::to_string(passes);
    const std::string wonText = std::to_string(starlink::PassesWon(store, level, passes));
    all->setText(allText);
    won->setText(wonText);
    // "won/all" centred on its plate (170 wide, rounded ends), smaller when it would reach them.
    const float glyph = 24, room = 140;
    // For "12/50" the five glyphs take 120 units, so the scale is 1 and the split is 600 - 60 + 48
    // = 588. For "120/1000" eight glyphs would take 192, so the scale is 140 / 192, about 0.73,
    // and the split about 582.5.
    const float width = glyph * static_cast<float>(allText.size() + wonText.size());
    const float scale = width > room ? room / width : 1.0f;
    const float split = 600 - width * scale / 2 + glyph * static_cast<float>(wonText.size()) * scale;
    for (stage::CharMapLabel* l : {all, won}) {
      l->setScale(scale);
      // Both labels get the same x; their opposite anchors put the won count to its left and the
      // total to its right.
      l->setPosition(split, l->y());
    }
  }
}

void StarLinkChooseLevelLayer::isUpdatePass() {
  std::string version;
  CConfigFileParser announcement(AnnouncementPath());
  announcement.GetValueByKey(std::string("version"), version);
  // With no announcement, or none that names a version, the check runs against the built-in
  // version.
  if (version.empty()) version = kBuiltInVersion;
  ns_common::CCheckUpdateLevels* updates = ns_common::CCheckUpdateLevels::Instance();
  updates->CheckHasNewLevels(starlink::kUpdateName, version);
  // Only this answer decides whether the counts are renewed; nothing is taken from the check
  // above. As it is asked on each enter, updatePassCallback may run repeatedly for one package, so
  // it must bear repeating.
  if (updates->HasDownLoadlevels(starlink::kUpdateName) == 1) updatePassCallback();
}

// Counts the passes the package holds for each grid size, stores them, then updates marks and
// labels. Repeating it with the same package finds no growth and adds no marks.
void StarLinkChooseLevelLayer::updatePassCallback() {
  CConfigFileParser announcement(AnnouncementPath());
  auto& store = starlink::Store();
  std::map<int, int> counts;
  for (int level = 0; level < starlink::kDifficultyCount; ++level) {
    const int n = starlink::kGridSizes[level];
    std::string text;
    announcement.GetValueByKey("curPassNum_" + std::to_string(n), text);
    // Never more passes than the package's folder holds, whatever the announcement says; a size
    // it does not name keeps at most its count.
    const int limit = text.empty() ? starlink::PassCount(store, level, starlink::kMaxPassCount) : std::atoi(text.c_str());
    // Text that is not a number makes atoi give 0, so that size ends up with 0 passes. Each size
    // gets an entry in counts, so ApplyPackageCounts finds them all and overwrites each stored
    // count.
    counts[n] = starlink::PassesHeldInPackage(n, limit, [](const std::string& name) -> std::optional<std::string> {
      std::string bytes;
      stage::FileUtils& files = stage::FileUtils::instance();
      // An unreadable file gives nullopt, which ends the count at the first pass that file should
      // hold.
      if (!files.readFile(files.writableDir() + starlink::kUpdateName + "/" + name, bytes)) return std::nullopt;
      return bytes;
    });
  }
  const auto grew = starlink::ApplyPackageCounts(store, counts);
  const int open = starlink::OpenLevel(store);
  // A locked difficulty that gained passes shows no mark now, but its PassNew flag stays set, so
  // init shows the mark once the level is open.
  for (const auto& [level, more] : grew)
    if (more && level <= open) showNewMark(level);
  store.SetBool(starlink::keys::kHadUpdated, true);
  starlink::ForgetPassesHeld();
  // Comes last, after the new counts are stored and ForgetPassesHeld has been called, so that the
  // labels are redrawn after both steps.
  refreshFinishPass();
}

void StarLinkChooseLevelLayer::showNewMark(int level) {
  const std::string name = "img_new_update_" + std::to_string(level);
  // The name makes the mark unique: a second call for the same level adds no second sprite.
  if (childByName(name)) return;
  stage::Node* button = childByName(LevelName(level));
  if (!button) return;
  auto* mark = stage::Sprite::create("starLinkChooseLevelLayer/imgNew.png");
  mark->setName(name);
  mark->setScale(1.4f);
  // Offset to the upper right of the button's centre; for level 0 that is x = 330 + 170 = 500 and
  // y = 960 + 50 = 1010.
  mark->setPosition(button->x() + 170, button->y() + 50);
  addChild(mark, 5);
  // Cleared as soon as the mark is on screen, so it shows for one visit and returns only when the
  // flag is set again.
  starlink::Store().SetBool(starlink::keys::PassNew(level), false);
}

void StarLinkChooseLevelLayer::onButton(int tag) {
  starlink::PlayChooseSound();
  auto& store = starlink::Store();
  if (tag == kTagReturn) {
    starlink::OpenStartMenu();
    return;
  }
  const int level = tag - kTagFirstLevel;
  // Rejects tags outside the five level buttons and levels that are not open, before the value is
  // used in a key or stored.
  if (level < 0 || level >= starlink::kDifficultyCount || level > starlink::OpenLevel(store)) return;
  store.SetBool(starlink::keys::PassNew(level), false);
  // Stored before either screen below is opened, because neither call is given the level.
  store.SetInt(starlink::keys::kChooseLevel, level);
  // The fallback is true, so an empty store counts as a first play. That turns the guide on, and
  // the test below then goes straight to the game.
  if (store.GetBool(starlink::keys::kIsFirstPlay, true)) {
    store.SetBool(starlink::keys::kIsFirstPlay, false);
    store.SetBool(starlink::keys::kIsGuide, true);
  }
  // The guide flag is read but not cleared here, so while it stays set, choosing a level skips the
  // pass selection each time.
  if (store.GetBool(starlink::keys::kIsGuide, false))
    starlink::OpenGame();
  else
    starlink::OpenPassSelection();
}
