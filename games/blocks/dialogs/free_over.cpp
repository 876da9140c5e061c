/*
 * Shows the result of a finished game and fills in the share of beaten players once it is known.
 * init lays out placeholders, the setters overwrite them, and onEnter slides the panel in and
 * starts the polling. update then asks for the rank answer each frame until there is one. Replay
 * answers the owner's callback, while home replaces the scene without calling it.
 */
#include "games/blocks/dialogs/free_over.h"

#include <string>

#include "framework/my_user_helper.h"
#include "framework/ranking/game_base_info.h"
#include "games/blocks/dialogs/free_pause.h"
#include "platform/pub_host.h"
#include "platform/zorvane_ad.h"
#include "platform/zorvane_common.h"
#include "shell/language.h"
#include "shell/rewards.h"
#include "shell/share_app.h"
#include "stage/actions.h"
#include "stage/char_map_label.h"
#include "stage/director.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"

namespace freeblock {

namespace {
constexpr float kPanelW = 640, kPanelH = 760;
constexpr float kButtonY = 80;
const stage::Color3B kCoral(0xA9, 0x36, 0x22);
}  // namespace

CFreeOver* CFreeOver::create(int zOrder) { return stage::makeAutoreleased<CFreeOver>(zOrder); }

bool CFreeOver::init(int zOrder) {
  if (!initDialog(kName, zOrder, "gameover/ico_bg.png")) return false;
  scoreLabel_ = addText("---", 60, kPanelW / 2, 540, 0, "OverScore");
  scoreLabel_->setBold(true);
  record_ = addText(shell::textForVariant(shell::getLanguageVariant(), "新纪录！", "新記録！", "New best!"), 30,
                    kPanelW / 2, 468, 0, "OverRecord");
  record_->setColor(kCoral);
  record_->setVisible(false);
  addPicture("gameover/defeat.png", kPanelW / 2, 400);
  // The dashes stay, with the percent sign hidden, until update has a share to show.
  beaten_ = addText("---", 40, kPanelW / 2 - 10, 340, 0, "OverBeaten");
  beaten_->setBold(true);
  percent_ = addText("%", 30, kPanelW / 2 + 40, 336, 0, "OverPercent");
  percent_->setVisible(false);
  addPicture("main/ico_gold.png", kPanelW / 2 - 60, 230);
  gold_ = stage::CharMapLabel::create("0", "common/number2.png", 24, 34, '0');
  // Anchored at its left edge, so a longer amount grows to the right, away from the coin.
  gold_->setAnchor(0, 0.5f);
  gold_->setPosition(kPanelW / 2 - 20, 230);
  gold_->setName("OverGold");
  box()->addChild(gold_, 1);

  addButton("common/ico_replay.png", kReplayTag, 90, kButtonY, "OverReplay");
  addButton("common/ico_home.png", kHomeTag, 220, kButtonY, "OverHome");
  ZorvaneAd::createVideoPalyBtn(box(), "gameover/ico_video.png", stage::Vec2(360, kButtonY), 2, 0,
                                coinVideoCallback);
  // Both conditions must hold for the reward picture; the button's tag and action are the same
  // either way.
  const bool rewardDue = !zorvane::common::isRewardShare(86400) &&
                         ns_common::MyUserHelper::getInstance()->needShowReputation();
  stage::Button* share =
      addButton(rewardDue ? "common/ico_share1.png" : "common/ico_share.png", kShareTag, 500, kButtonY, "OverShare");
  share->setVisible(PUB_IsShowShare());
  share->runAction(stage::RepeatForever::create(stage::Sequence::create(
      {stage::ScaleTo::create(0.25f, 1.1f), stage::ScaleTo::create(0.25f, 1.0f)})));
  return true;
}

void CFreeOver::onEnter() {
  CFreeDialog::onEnter();
  const stage::Size visible = stage::Director::instance().designSize();
  // Starts just below the screen: the panel is 760 high and placed by its centre, so at y = -380
  // its top edge is at 0.
  box()->setPosition(visible.width / 2, -kPanelH / 2);
  box()->runAction(stage::MoveTo::create(kSlideSeconds, stage::Vec2(visible.width / 2, visible.height / 2)));
  ZorvaneAd::hideBanner();
  scheduleUpdate();
}

void CFreeOver::setScore(int score) {
  // Kept as a number as well, because the share button passes it on.
  score_ = score;
  scoreLabel_->setText(std::to_string(score));
}

void CFreeOver::setGold(int gold) { gold_->setText(std::to_string(gold)); }

void CFreeOver::setNewRecord(bool on) { record_->setVisible(on); }

void CFreeOver::update(float) {
  // Without a request the polling ends on the first update, so setRankRequest has to be called
  // before then.
  if (rankRequest_ < 0) {
    unscheduleUpdate();
    return;
  }
  const auto answer = ns_common::CGameBaseInfo::TakeScoreRank(rankRequest_);
  // No answer yet: stay scheduled and ask again next frame.
  if (!answer) return;
  unscheduleUpdate();
  // Three zeros (nobody ranked yet) give no share at all rather than a division by zero.
  if (const auto share = ns_common::beatenPercent(*answer)) {
    beaten_->setText(std::to_string(*share));
    percent_->setVisible(true);
  }
}

void CFreeOver::onButton(int tag) {
  switch (tag) {
    case kReplayTag:
      // Brings back the banner that onEnter hid, before the callback starts the next game.
      ZorvaneAd::showBanner(0);
      answer(1);
      break;
    case kHomeTag:
      GoToStartScene();
      break;
    case kShareTag:
      shareApp(score_);
      break;
    default:
      break;
  }
}

}  // namespace freeblock
