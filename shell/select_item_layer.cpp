#include "shell/select_item_layer.h"

#include "shell/menu_button.h"
#include "shell/scene_registry.h"
#include "stage/actions.h"
#include "stage/director.h"
#include "stage/ease.h"
#include "stage/input.h"
#include "stage/sprite.h"
#include "util/log.h"

namespace shudu {

namespace {
constexpr const char* kTag = "menu";
constexpr const char* kBoxPicture = "MoreGameStartScene/MsgBox.png";
constexpr const char* kClosePicture = "OverLayer/Close.png";
// One picture per board, in mode order: 4x4, 6x6, 9x9, X, P.
constexpr const char* kModePictures[CSelectItemLayer::kModeCount] = {
    "StartScene/SiGong.png", "StartScene/LiuGong.png", "StartScene/JiuGong.png",
    "StartScene/XGong.png", "StartScene/PGong.png"};
constexpr uint8_t kDimOpacity = 120;
constexpr float kDropSeconds = 0.25f;
constexpr float kBounceHeight = 10.f;
constexpr float kBounceSeconds = 0.1f;
constexpr float kBouncePeriod = 0.1f;
constexpr float kLevelListFade = 1.5f;
const stage::Color3B kFadeColour(30, 30, 30);
}  // namespace

CSelectItemLayer* CSelectItemLayer::create() { return stage::makeAutoreleased<CSelectItemLayer>(); }

bool CSelectItemLayer::init() {
  if (!stage::Layer::init()) return false;
  const stage::Size visible = stage::Director::instance().designSize();
  setName(g_pSelectItemLayer);
  setSize(visible);

  // The dim is its own layer: opacity cascades, and the box must stay opaque.
  addChild(stage::LayerColor::create(stage::Color4B(0, 0, 0, kDimOpacity), visible), 0);
  // Nothing behind the chooser may be touched while it is open.
  stage::guardAsModal(this);

  stage::Sprite* box = stage::Sprite::create(kBoxPicture);
  box->setName("MsgBox");
  const stage::Size boxSize = box->size();
  for (int mode = 0; mode < kModeCount; ++mode) {
    const stage::Vec2 at(boxSize.width / 2, boxSize.height * kFirstButtonShare - mode * kButtonStep);
    box->addChild(shell::makeMenuButton(kModePictures[mode], mode, at, [this](int tag) { chooseMode(tag); }), 1);
  }
  const stage::Vec2 closeAt(boxSize.width - kCloseInsetRight, boxSize.height - kCloseInsetTop);
  box->addChild(shell::makeMenuButton(kClosePicture, kCloseTag, closeAt, [this](int) { close(); }), 2);
  addChild(box, 1);
  dropIn();
  return true;
}

void CSelectItemLayer::dropIn() {
  auto* box = childByName("MsgBox");
  const stage::Size visible = stage::Director::instance().designSize();
  const stage::Vec2 rest(visible.width / 2, visible.height * kBoxRestShare);
  // Starts with its centre half a box above the top edge, so that no part shows before the drop.
  box->setPosition(rest.x, visible.height + box->size().height / 2);
  // The steps run one after another. The moves of 10 up and 10 down are relative and cancel out,
  // so the box ends at the resting point the first move reached.
  box->runAction(stage::Sequence::create(
      {stage::MoveTo::create(kDropSeconds, rest),
       stage::Ease::create(stage::MoveBy::create(kBounceSeconds, stage::Vec2(0, kBounceHeight)),
                           stage::Easing::ElasticOut, kBouncePeriod),
       stage::Ease::create(stage::MoveBy::create(kBounceSeconds, stage::Vec2(0, -kBounceHeight)),
                           stage::Easing::ElasticOut, kBouncePeriod)}));
}

void CSelectItemLayer::chooseMode(int mode) {
  // Keeps a tag that is no board, such as kCloseTag, from reaching the mode hook.
  if (mode < 0 || mode >= kModeCount) return;
  // Tested before the hook runs, so the Sudoku mode stays as it was when no level list can open.
  if (!shell::hasSceneFactory(shell::scenes::kSudokuLevels)) {
    TLOGI(kTag, "the Sudoku level list is not part of this build; board %d not opened", mode);
    return;
  }
  // The level list reads the mode while it is built, so the mode comes first.
  shell::callHook(shell::hooks::kSudokuSetMode, mode);
  // If the factory fails the chooser stays open, though the mode has already been set.
  if (stage::Scene* levels = shell::createRegisteredScene(shell::scenes::kSudokuLevels))
    stage::Director::instance().replaceSceneWithFade(levels, kLevelListFade, kFadeColour);
}

// Removal may release the layer, so nothing that uses it may follow here.
void CSelectItemLayer::close() { removeFromParent(); }

}  // namespace shudu
