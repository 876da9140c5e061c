/*
 * Offers a finished game another chance and reports the choice as a result code. Button choices
 * answer directly from onButton. The video takes a detour: its callback is a plain function with
 * no dialog to hand, so it only sets the shared reward flag, which update polls. Taking the gold
 * and reviving are left to the owner's callback.
 */
#include "games/blocks/dialogs/free_alive.h"

#include "framework/my_user_helper.h"
#include "games/blocks/adapters/reward_flag.h"
#include "games/blocks/rules/game_rules.h"
#include "platform/zorvane_ad.h"
#include "platform/zorvane_common.h"
#include "shell/language.h"
#include "stage/sprite.h"

namespace freeblock {

namespace {
constexpr int kVideoFlag = 1;  // the revive's video, as the host counts them

void OnReviveVideo(int code) {
  if (code == 0) {
    zorvane::common::onEvent("show_video", "alive");
    SetRewardFlag(RewardState::Rewarded);
  } else {
    SetRewardFlag(RewardState::Failed);
  }
}
}  // namespace

CFreeAlive* CFreeAlive::create(int zOrder, int reviveCounter) {
  return stage::makeAutoreleased<CFreeAlive>(zOrder, reviveCounter);
}

bool CFreeAlive::init(int zOrder, int reviveCounter) {
  // Counters 0 and 2 go on; 1, 3 and above fail here, before any part of the dialog is built.
  if (!ReviveOffered(reviveCounter)) return false;
  if (!initDialog(kName, zOrder, "pasue/ico_alive_bg.png")) return false;
  const float w = 600;
  addPicture("pasue/alive_title.png", w / 2, 500);
  addButton("pasue/ico_alive_ok.png", kOkTag, w / 2, 330, "AliveOk");
  // A reward left over from before this offer is not this offer's reward.
  ClearRewardFlag();
  ZorvaneAd::createVideoPalyBtn(box(), "", stage::Vec2(w / 2, 205), 2, kVideoFlag, OnReviveVideo);
  addButton("pasue/ico_alive_no.png", kNoTag, w / 2, 78, "AliveNo");
  scheduleUpdate();
  return true;
}

void CFreeAlive::update(float) {
  switch (RewardFlag()) {
    case RewardState::Rewarded:
      // Spent before answering, so the same reward cannot be seen again on a later frame.
      ClearRewardFlag();
      unscheduleUpdate();
      answer(7);
      break;
    case RewardState::Failed:
      ClearRewardFlag();  // the player may try another video
      break;
    case RewardState::None:
      break;
  }
}

void CFreeAlive::onButton(int tag) {
  if (tag == kNoTag) {
    answer(6);
  } else if (tag == kOkTag) {
    // At a price of 100, a balance of 99 gets the toast and 100 answers 5. This only checks the
    // balance.
    if (!CanAfford(ns_common::MyUserHelper::getInstance()->getTotalUserGold(), kRevivePrice)) {
      zorvane::common::showToast(shell::textForVariant(shell::getLanguageVariant(), "金币不足",
                                                       "コインが足りない", "gold not enough"));
      return;
    }
    answer(5);
  }
}

}  // namespace freeblock
