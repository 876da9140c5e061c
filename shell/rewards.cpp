/*
 * Pays the gold rewards and shows the matching toasts. A share's answer arrives in
 * shareResultHandler, which sets the share flag and passes shareReward on as a callback, while
 * commentReward and coinVideoCallback pay as soon as they run. Share and rating toasts take their
 * amount from the constant that was paid.
 */
#include "shell/rewards.h"

#include "framework/my_user_helper.h"
#include "platform/zorvane_common.h"
#include "shell/language.h"
#include "shell/scene_registry.h"
#include "stage/data/kv_store.h"
#include "util/log.h"
#include "util/pub_string.h"

ShareData g_stShareData;

namespace {
constexpr const char* kTag = "reward";
constexpr const char* kDealReputationKey = "deal_reputation_result";

void payGold(int gold) { ns_common::MyUserHelper::getInstance()->changeUserGold(gold); }
}  // namespace

namespace shell {

std::string shareRewardText(int variant, int gold) {
  // The "%d" is replaced as plain text, not by printf, so every translation must keep it: 20 gives
  // "Daily share get 20 golds".
  const char* format = textForVariant(variant, "每日分享奖励 %d 金币", "毎日好評の後に %d 金貨を奨励する",
                                      "Daily share get %d golds");
  return PUB_strreplace(format, "%d", std::to_string(gold));
}

std::string commentRewardText(int variant, int gold) {
  const char* format = textForVariant(variant, "好评奖励 %d 金币", "好評の後 %d 金貨を奨励する",
                                      "Favorable Comment Reward %d Gold");
  return PUB_strreplace(format, "%d", std::to_string(gold));
}

// The amount is written into the three texts, so a change of kVideoRewardGold needs a change here
// too.
std::string videoRewardText(int variant) {
  return textForVariant(variant, "得到100金币", "得100金貨", "Get 100 Golds");
}

}  // namespace shell

void shareReward() {
  payGold(shell::kShareRewardGold);
  zorvane::common::showToast(shell::shareRewardText(shell::getLanguageVariant(), shell::kShareRewardGold));
}

void commentReward() {
  auto& kv = stage::KeyValueStore::instance();
  kv.setBool(kDealReputationKey, true);
  payGold(shell::kCommentRewardGold);
  zorvane::common::showToast(shell::commentRewardText(shell::getLanguageVariant(), shell::kCommentRewardGold));
  // With no hook registered this only logs, and the gold and the flag stand all the same.
  shell::callHook(shell::hooks::kSudokuOpenAllLevels);
  // Again after the levels opened: that step may rewrite the store's keys.
  kv.setBool(kDealReputationKey, true);
  kv.flush();
}

void coinVideoCallback(int result) {
  if (result != 0) {
    TLOGI(kTag, "reward video ended with %d; nothing paid", result);
    return;
  }
  payGold(shell::kVideoRewardGold);
  zorvane::common::showToast(shell::videoRewardText(shell::getLanguageVariant()));
  zorvane::common::onEvent("show_video", "over");
}

void shareResultHandler(int platform, int state) {
  switch (state) {
    case 1:
      g_stShareData.shareSucceeded = 1;
      // Nothing is paid on this line: checkShare receives shareReward together with the
      // 86400-second window.
      zorvane::common::checkShare(shareReward, shell::kShareRewardWindowSeconds);
      break;
    case 2:
      TLOGI(kTag, "Share Failed");
      break;
    case 3:
      TLOGI(kTag, "Share Cancel");
      break;
    default:
      TLOGI(kTag, "share answer %d from platform %d; ignored", state, platform);
      break;
  }
}
