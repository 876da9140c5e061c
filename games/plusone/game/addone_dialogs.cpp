// The layer's dialogs and buttons: the revive offer, the end of the game, the restart question,
// the guide, the sound switch and the change item.
#include "framework/guide_ui.h"
#include "framework/my_user_helper.h"
#include "framework/stat_counters.h"
#include "games/plusone/dialogs/game_item_ui.h"
#include "games/plusone/dialogs/over_scene.h"
#include "shell/keys_hint.h"
#include "games/plusone/game/addone_layer.h"
#include "games/plusone/rules/addone_mode.h"
#include "games/plusone/rules/game_items.h"
#include "games/plusone/texts.h"
#include "platform/zorvane_ad.h"
#include "platform/zorvane_common.h"
#include "stage/actions.h"
#include "stage/clipping_node.h"
#include "stage/data/audio.h"
#include "stage/data/kv_store.h"
#include "stage/director.h"
#include "stage/layer.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"
#include "stage/ui/layout_builder.h"
#include "stage/ui/text.h"
#include "util/number_text.h"
#include "util/pub_string.h"

namespace plusone {

namespace {
constexpr const char* kGameOverSound = "sounds/gameover.mp3";
constexpr const char* kGuideFolder = "guide_addone";
constexpr const char* kGuideName = "GuideName";
constexpr int kGuideZ = 9999;
// The guide and the result screen are both children of the scene, so their z values compare with
// each other. The mask's z counts among the children of this layer, where the item dialog has 200.
constexpr int kOverZ = 300;
constexpr int kMaskZ = 30;
constexpr float kResultDelay = 1.0f;
constexpr int kChangeNumbers = 5;
constexpr float kNumberRowY = 900.f;
constexpr float kNumberButtonScale = 0.7f;
constexpr uint8_t kNumberOffOpacity = 100;
constexpr uint8_t kMaskAlpha = 150;
constexpr uint8_t kItemOffOpacity = 120;
constexpr int kBannerPosition = 1;

stage::KeyValueStore& Store() { return stage::KeyValueStore::instance(); }
ns_common::MyUserHelper& Profile() { return *ns_common::MyUserHelper::getInstance(); }
}  // namespace

// --- the end of lives ----------------------------------------------------------------------------

void ClickMeAddOneLayer::checkGameOver() {
  if (!OutOfLives(state_.board)) return;
  // Taps are shut off before either way is taken, so the board cannot be played while the offer is
  // open or the result is on its way. revive() opens them again.
  touchEnabled_ = false;
  // A missing key reads as true, which means the offer is still unused. Without a dialog to show,
  // the game ends directly.
  if (Store().getBool(kResurgenceKey, true) && reviveDialog_) {
    showRevive();
  } else {
    gameEnd();
  }
}

// Needs reviveDialog_ to be set; checkGameOver() tests it before calling.
void ClickMeAddOneLayer::showRevive() {
  if (auto* gold = stage::findWidgetAs<stage::Text>(reviveDialog_, "text_gold"))
    gold->setText(PUB_strformat("%d", Profile().getTotalUserGold()));
  // One offer per game, used up when it is taken or declined: a player who leaves while it is
  // open finds it again on coming back.
  reviveDialog_->setVisible(true);
}

void ClickMeAddOneLayer::reviveWithGold() {
  // A balance equal to the price is enough. With less, the offer stays open and nothing is taken.
  if (Profile().getTotalUserGold() < kReviveGold) {
    zorvane::common::showToast(N2048_Ln_NoGold);
    return;
  }
  Profile().changeUserGold(-kReviveGold);
  revive();
}

void ClickMeAddOneLayer::onReviveVideo(int code) {
  // 0: the video was watched to the end; the reward waits for the next frame.
  if (code == 0 && reviveDialog_ && reviveDialog_->isVisible()) videoRewardDue_ = true;
}

// Shared end of a successful revive. Clearing the key makes the next loss of all lives go straight
// to gameEnd(), and saving comes last so that the refilled lives are in the saved game.
void ClickMeAddOneLayer::revive() {
  if (gameState_ == kOver) return;
  Store().setBool(kResurgenceKey, false);
  state_.board.setLives(kMaxLives);
  showLives(kMaxLives);
  if (reviveDialog_) reviveDialog_->setVisible(false);
  touchEnabled_ = true;
  saveGame();
}

void ClickMeAddOneLayer::gameEnd() {
  // Set first, because revive() returns on this state: a late revive cannot bring the finished
  // game back.
  gameState_ = kOver;
  touchEnabled_ = false;
  Stat_GameOverTimes(N2048_CurGameSet.saveName);
  saveGame();  // the board text "": a finished game is not resumed
  // The gold and the rankings are the game's result: they are settled now, and only the result
  // screen waits, so a player who leaves at once keeps them.
  const GameResult result = RecordGameResult(state_.score.score);
  // The result is captured by value, as the local is long gone when this runs a second later. The
  // scene is looked up then too, and without one the screen is not added.
  scheduleOnce(
      [this, result](float) {
        AddOne_OverShow(1, scene());
        N2048_OverScene* over = N2048_OverScene::create(result);
        if (!over) return;
        over->setCallbackFunc([this] { restartAfterGameOver(); });
        if (stage::Node* owner = scene()) owner->addChild(over, kOverZ);
      },
      kResultDelay, "plusone.result");
  // Must come before the game-over sound, which it would otherwise cut off as well.
  stage::Audio::instance().stopAllEffects();
  playSound(kGameOverSound);
}

void ClickMeAddOneLayer::restartAfterGameOver() { initGame(true); }

// --- buttons -------------------------------------------------------------------------------------

void ClickMeAddOneLayer::toggleSound() {
  soundOn_ = !soundOn_;
  Store().setBool(kSoundKey, soundOn_);
  if (soundButton_) soundButton_->setNormalPicture(soundOn_ ? "sound_on.png" : "sound_off.png");
}

void ClickMeAddOneLayer::askRestart() {
  // Closed touch also covers the open change mask and the revive offer, so the question cannot
  // come up over them. The pause it sets makes pressChangeItem() ignore presses.
  if (gameState_ != kPlaying || !touchEnabled_ || !restartDialog_) return;
  gameState_ = kPaused;
  restartDialog_->setVisible(true);
}

void ClickMeAddOneLayer::showGuide() {
  stage::Node* owner = scene();
  // The child's name is the sign that a guide is open, so a second request does nothing.
  // closeGuide() and endGuide() find it by the same name.
  if (!owner || owner->childByName(kGuideName)) return;
  CGuideUI* guide = CGuideUI::create(kGuideFolder, [this] { endGuide(); }, "", "png");
  if (!guide) return;
  guide->setName(kGuideName);
  // Above the page dots, in the guide's ink.
  shell::AddKeysHint(guide, "N2048Content.xml", 360, 175, 600, stage::Color3B(80, 90, 115));
  owner->addChild(guide, kGuideZ);
  ZorvaneAd::hideBanner();
  gameState_ = kPaused;
}

// Returns whether there was a guide to close, so the caller can tell if the request was used up
// here.
bool ClickMeAddOneLayer::closeGuide() {
  stage::Node* owner = scene();
  if (!owner || !owner->childByName(kGuideName)) return false;
  endGuide();
  return true;
}

void ClickMeAddOneLayer::endGuide() {
  if (stage::Node* owner = scene()) owner->removeChildByName(kGuideName);
  // Only a pause is lifted; a game that is over stays over.
  if (gameState_ == kPaused) gameState_ = kPlaying;
  ZorvaneAd::showBanner(kBannerPosition);
}

// --- the change item -----------------------------------------------------------------------------

void ClickMeAddOneLayer::refreshItemButtons() {
  if (!itemButton_) return;
  const bool usable = CanUseItem(changeUses_);
  itemButton_->setEnabled(usable);
  itemButton_->setBright(usable);
  itemButton_->setOpacity(usable ? 255 : kItemOffOpacity);
}

void ClickMeAddOneLayer::pressChangeItem() {
  if (gameState_ != kPlaying || !touchEnabled_) return;
  // Counted before the dialog opens, so offers the player declines are counted too.
  Store().setInt(kItemPressKey, CountItemPress(Store().getInt(kItemPressKey, 0)));
  const GameItem& item = Item(ItemId::MagicColor);
  const std::string price = PUB_FillNumber(N2048_Ln_ItemPrice, ItemPrice(item, changeUses_));
  N2048_GameItemUI* dialog = N2048_GameItemUI::getInstance(this);
  // Nothing is paid yet: the gold goes in useChangeItem(), and only if the player accepts.
  if (dialog) dialog->showGameItem(item, price, [this] { useChangeItem(); }, [] {});
}

// Runs later than the press that opened the dialog, so the state is tested anew. The checks for
// uses, blocks and gold all come before the payment, and a refusal therefore costs nothing.
void ClickMeAddOneLayer::useChangeItem() {
  if (gameState_ != kPlaying || !setUpDone_ || !touchEnabled_) return;
  if (!CanUseItem(changeUses_)) {
    zorvane::common::showToast(N2048_Ln_BeyondTimes);
    return;
  }
  if (state_.board.blockCount() == 0) {
    zorvane::common::showToast(N2048_Ln_CantUseGameItem);
    return;
  }
  // Taken before changeUses_ goes up, because the price depends on that count; this way the player
  // pays what the dialog announced.
  const int price = ItemPrice(ItemId::MagicColor, changeUses_);
  if (Profile().getTotalUserGold() < price) {
    zorvane::common::showToast(N2048_Ln_NoGold);
    return;
  }
  Profile().changeUserGold(-price);
  ++changeUses_;
  Store().setInt(N2048_CurGameSet.buyChangeNumberKey, changeUses_);
  Stat_GameItemUseTimes(Item(ItemId::MagicColor).key);
  refreshItemButtons();
  openChangeMask();
}

void ClickMeAddOneLayer::openChangeMask() {
  // Stays off until the change is finished. closeChangeMask() does not turn it back on, so whoever
  // closes the mask has to see to that.
  touchEnabled_ = false;
  // A dark layer over everything but the board, which keeps taking taps.
  stage::LayerColor* hole = stage::LayerColor::create(stage::Color4B(255, 255, 255, 255),
                                                      stage::Size(kColumns * kPitch, kRows * kPitch));
  // This rectangle covers the board exactly and acts as the stencil. Inverted clipping draws the
  // dark layer only outside it, which leaves the blocks bright.
  hole->setPosition(kLeft, kBottom);
  changeMask_ = stage::ClippingNode::create(hole);
  changeMask_->setInverted(true);
  changeMask_->setName("ChangeMask");
  changeMask_->addChild(stage::LayerColor::create(stage::Color4B(0, 0, 0, kMaskAlpha)));
  addChild(changeMask_, kMaskZ);
  // Taps outside the board go nowhere while the mask is up.
  stage::TouchListener* swallow = stage::listenTouches(changeMask_, true);
  swallow->onBegan = [](const stage::Touch& t) { return !cellAt(t.location).has_value(); };
}

// May be called again while a block is selected: the earlier one loses its mark and the number row
// is rebuilt, since the switched-off button depends on the block. The block and the cell must
// belong together, as chooseNumber() writes to both.
void ClickMeAddOneLayer::selectForChange(ClickMeAddOneBlock* block, Cell cell) {
  if (selected_) selected_->setSelected(false);
  selected_ = block;
  selectedCell_ = cell;
  block->setSelected(true);
  if (numberRow_) numberRow_->removeFromParent();
  numberRow_ = stage::Node::create();
  numberRow_->setName("LayerChangeColor");
  stage::Sprite* strip = stage::Sprite::create("click+1/number_row.png");
  strip->setAnchor(0.5f, 0.5f);
  strip->setPosition(360, kNumberRowY);
  numberRow_->addChild(strip);
  const float step = 720.f / kChangeNumbers;
  for (int n = 1; n <= kChangeNumbers; ++n) {
    stage::Button* b = stage::Button::create(ClickMeAddOneBlock::pictureFor(n));
    b->setScale(kNumberButtonScale);
    // Each of the 5 buttons sits in the middle of a strip 720 / 5 = 144 wide, so their x values
    // are 72, 216, 360, 504 and 648.
    b->setPosition(step / 2 + (n - 1) * step, kNumberRowY);
    b->setName(PUB_strformat("change_%d", n));
    // The block's present number cannot be chosen, as that would spend the paid use on no change.
    if (n == block->number()) {
      b->setEnabled(false);
      b->setOpacity(kNumberOffOpacity);
    }
    b->setOnClick([this, n](stage::Widget*) { chooseNumber(n); });
    numberRow_->addChild(b);
  }
  // One above the mask, so the dark layer does not cover the row.
  addChild(numberRow_, kMaskZ + 1);
}

void ClickMeAddOneLayer::chooseNumber(int number) {
  if (!selected_) return;
  ClickMeAddOneBlock* block = selected_;
  const Cell cell = selectedCell_;
  block->setSelected(false);
  block->setNumber(number);
  // The sprite and the board each keep the number and must agree; the merge test below reads only
  // the board.
  state_.board.set(cell, number);
  closeChangeMask();
  if (FindGroup(state_.board, cell).merges()) {
    noLifeRefund_ = true;  // this merge gives no life back; later merges of its chain do
    std::vector<MergeStep> steps = RunChain(state_, cell, true, numbers());
    if (!steps.empty()) {
      // With a chain to play, this method neither opens touch nor saves. Both happen below only
      // when the new number merges nothing.
      startChain(std::move(steps));
      return;
    }
  }
  touchEnabled_ = true;
  saveGame();
}

// Works whether or not a row or mask is open, and clears the pointers so that none is left to a
// removed node. With selected_ null, a further chooseNumber() returns at once.
void ClickMeAddOneLayer::closeChangeMask() {
  if (numberRow_) numberRow_->removeFromParent();
  numberRow_ = nullptr;
  if (changeMask_) changeMask_->removeFromParent();
  changeMask_ = nullptr;
  selected_ = nullptr;
}

}  // namespace plusone
