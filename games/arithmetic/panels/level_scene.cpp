/*
 * Builds the level screen in code and turns each button press into a scene change or an overlay.
 * The scene holds one layer, and the layer's buttons all report to onTag, where the tag alone
 * decides the destination. Grade, total and best times are read from the shared record once, while
 * the layer is being built. The back key takes the same onTag route as the return button, so both
 * obey the same leaving flag.
 */
#include "games/arithmetic/panels/level_scene.h"

#include <cstdio>

#include "games/arithmetic/frame/susuan_frame.h"
#include "games/arithmetic/panels/panels.h"
#include "games/arithmetic/play/game_scenes.h"
#include "games/arithmetic/rules/grades.h"
#include "games/arithmetic/rules/modes.h"
#include "stage/director.h"
#include "stage/label.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"

namespace susuan {

namespace {

constexpr float kBarY = 1225;
// Shares one number space with the return button's 0 and the mode numbers, which onTag tests
// first, so it must differ from all of them.
constexpr int kGradeTag = 11;
constexpr float kLeftX = 190, kRightX = 530;
constexpr float kGradePictureWidth = 190, kGradeTotalWidth = 80;

// Minutes are unpadded and seconds take two digits: 75 becomes 1'15" and 5 becomes 0'05".
std::string BadgeText(int seconds) {
  char text[32];
  snprintf(text, sizeof text, "%d'%02d\"", seconds / 60, seconds % 60);
  return text;
}

}  // namespace

CSusuanLevelLayer* CSusuanLevelLayer::create() { return stage::makeAutoreleased<CSusuanLevelLayer>(); }

bool CSusuanLevelLayer::init() {
  if (!stage::Layer::init()) return false;
  // The scene's back key handler finds the layer by this exact name.
  setName("CSusuanLevelLayer");
  const stage::Size screen = stage::Director::instance().designSize();
  setSize(screen);
  AddPicture(this, "common/bg.png", {screen.width / 2, screen.height / 2}, -1);
  addTopBar();

  // The title and both 24 game buttons are placed relative to this panel's y, so moving the panel
  // moves them along.
  auto* panel24 = AddPicture(this, "susuan_typeselect/bg_24.png", {screen.width / 2, screen.height - 250}, 0);
  AddPicture(this, "susuan_typeselect/title_24.png", {screen.width / 2, panel24->y() + 80});
  addModeButton(kTwentyFourSmall, "susuan_typeselect/btn_24_S.png", kLeftX, panel24->y() - 30);
  addModeButton(kTwentyFourLarge, "susuan_typeselect/btn_24_D.png", kRightX, panel24->y() - 30);

  const char* titles[] = {"susuan_typeselect/addsub_title.png", "susuan_typeselect/mutildiv_title.png"};
  const float panelY[] = {720, 370};
  for (int p = 0; p < 2; ++p) {
    AddPicture(this, "susuan_typeselect/asmd_bg.png", {screen.width / 2, panelY[p]}, 0);
    AddPicture(this, titles[p], {screen.width / 2, panelY[p] + 125});
    for (int i = 0; i < 4; ++i) {
      // Modes run on across the two panels, four each, in rows of two. For p = 1 and i = 2 the
      // mode is 7, in the left column at y 370 + 45 - 130 = 285. The picture numbers differ by
      // panel: the first uses 1 to 4, the second 2 to 5, so mode 7 shows mutildiv4.
      const int mode = p * 4 + i + 1;
      const std::string picture = p == 0 ? "susuan_typeselect/addsub" + std::to_string(i + 1) + ".png"
                                         : "susuan_typeselect/mutildiv" + std::to_string(i + 2) + ".png";
      addModeButton(mode, picture.c_str(), i % 2 ? kRightX : kLeftX, panelY[p] + 45 - (i / 2) * 130);
    }
  }
  return true;
}

void CSusuanLevelLayer::addTopBar() {
  const stage::Size screen = size();
  AddPicture(this, "susuan_typeselect/top_bg.png", {screen.width / 2, kBarY}, 1);
  auto handle = [this](int tag) { onTag(tag); };
  AddButton(this, "susuan_typeselect/return.png", 0, {55, kBarY}, handle)->setName("levelReturn");
  AddPicture(this, "susuan_typeselect/Smodetitle.png", {245, kBarY}, 2);
  auto* grade = AddButton(this, "susuan_typeselect/gradeshow.png", kGradeTag, {565, kBarY}, handle);
  grade->setName("gradeButton");
  // The grade picture and total are children of the button, so their positions are fractions of
  // its size, not screen coordinates.
  const stage::Size box = grade->size();
  SSMyUserHelper& helper = Helper();
  // The grade's name gets most of the button, so a long one ("Kindergarten") stays legible; the
  // total, a few digits as a rule, takes the rest.
  auto* picture = AddPicture(grade, LevelGradePicture(helper.grade()), {box.width * 0.35f, box.height / 2}, 1);
  picture->setName("gradePicture");
  FitWidth(picture, kGradePictureWidth);
  auto* total = AddLabel(grade, std::to_string(helper.total()), 35, stage::Color3B(34, 48, 74),
                         {box.width * 0.84f, box.height / 2}, 2);
  total->setName("gradeTotal");
  FitWidth(total, kGradeTotalWidth);
}

void CSusuanLevelLayer::addModeButton(int mode, const char* picture, float x, float y) {
  auto* button = AddButton(this, picture, mode, {x, y}, [this](int tag) { onTag(tag); });
  button->setName("mode_" + std::to_string(mode));
  // The best-time badge, across the button's top-left corner.
  auto* badge = stage::Node::create();
  // An empty node carries the badge's parts, so one scale and one rotation apply to background,
  // logo and time together.
  badge->setName("badge_" + std::to_string(mode));
  badge->setPosition(30, button->size().height - 12);
  badge->setScale(0.6f);
  badge->setRotation(-45);
  button->addChild(badge, 3);
  AddPicture(badge, "susuan_typeselect/shortest_bg.png", {0, 0}, 0);
  AddPicture(badge, "susuan_typeselect/shortest_logo.png", {-72, 0}, 1);
  const int best = Helper().bestTime(mode);
  AddLabel(badge, BadgeText(best), 40, stage::Color3B(74, 52, 0), {22, 0}, 2)->setName("badgeTime_" + std::to_string(mode));
  // A best time of 0 means no record yet; the badge is still built, but hidden.
  badge->setVisible(best != 0);
}

void CSusuanLevelLayer::onTag(int tag) {
  // Once a scene change has been requested, every later tag is dropped, the grade button's
  // included, so a quick second tap cannot build another scene.
  if (leaving_) return;
  if (tag == 0) {
    leaving_ = true;
    GoToStartMenu();
  } else if (IsQuizMode(tag)) {
    leaving_ = true;
    ChangeScene(CSusuanASMDScene::create(tag));
  } else if (IsTwentyFourMode(tag)) {
    leaving_ = true;
    ChangeScene(CSusuanTwentyFourScene::create(tag));
  } else if (tag == kGradeTag) {
    stage::Node* scene = this->scene();
    // The ladder is attached to the scene, not to this layer, which lets onBackKey find it there.
    // The name check prevents a second copy, and z() + 1 draws it above the layer: the layer sits
    // at 1, the ladder at 2.
    if (scene && !scene->childByName(kIntegralLayerName)) scene->addChild(CSusuanIntegralLayer::create(z() + 1), z() + 1);
  }
}

CSusuanLevelScene* CSusuanLevelScene::create() { return stage::makeAutoreleased<CSusuanLevelScene>(); }

bool CSusuanLevelScene::init() {
  if (!CBaseScene::init()) return false;
  Helper();  // the defaults exist before anything reads them
  CSusuanLevelLayer* layer = CSusuanLevelLayer::create();
  // A layer that could not be created makes the whole scene's init fail.
  if (!layer) return false;
  addChild(layer, 1);
  return true;
}

void CSusuanLevelScene::onBackKey() {
  // An open ladder uses up the key press, so leaving the screen from there takes a second one.
  if (stage::Node* ladder = childByName(kIntegralLayerName)) {
    ladder->removeFromParent();
    return;
  }
  if (auto* layer = dynamic_cast<CSusuanLevelLayer*>(childByName("CSusuanLevelLayer"))) layer->onTag(0);
}

}  // namespace susuan
