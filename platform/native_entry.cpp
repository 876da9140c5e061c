/*
 * Takes the host's calls and passes each to the part of the app that handles it. Gold calls go to
 * the functions installed with setGoldBridge, or to the key-value store while there are none;
 * share, comment and video results go to the zorvane code, and the back key goes to the director's
 * input. The bridge is shared state behind a mutex, held only while a function is copied out, so
 * the installed function runs unlocked and may itself call setGoldBridge.
 */
#include "platform/native_entry.h"

#include <mutex>
#include <utility>

#include "platform/zorvane_ad.h"
#include "platform/zorvane_common.h"
#include "stage/data/kv_store.h"
#include "stage/director.h"
#include "util/log.h"

namespace platform {

namespace {
constexpr const char* kTag = "native";
constexpr const char* kGoldKey = "User_Gold";

std::mutex& bridgeMutex() {
  static std::mutex m;
  return m;
}

GoldBridge& bridge() {
  static GoldBridge b;
  return b;
}

// The raw rule of the stored balance, for the time before the profile is up.
bool changeStoredGold(int delta) {
  if (delta == 0) return true;
  auto& kv = stage::KeyValueStore::instance();
  // Added in 64 bits so the sum cannot overflow: 2147483647 + 1 becomes 2147483648 and is refused
  // below instead of wrapping to a negative balance.
  const long long sum = static_cast<long long>(kv.getInt(kGoldKey, 0)) + delta;
  // Only a spend is refused for going below zero: 50 with delta -80 gives -30 and fails, while a
  // gain on a negative balance is accepted even if the sum stays negative.
  if (delta < 0 && sum < 0) return false;
  if (sum > INT32_MAX) return false;
  kv.setInt(kGoldKey, static_cast<int>(sum));
  return true;
}
}  // namespace

void setGoldBridge(GoldBridge b) {
  std::lock_guard<std::mutex> lock(bridgeMutex());
  bridge() = std::move(b);
}

bool nativeChangeUserGold(int delta) {
  std::function<bool(int)> change;
  {
    std::lock_guard<std::mutex> lock(bridgeMutex());
    change = bridge().change;
  }
  return change ? change(delta) : changeStoredGold(delta);
}

int nativeGetTotalUserGold() {
  std::function<int()> total;
  {
    std::lock_guard<std::mutex> lock(bridgeMutex());
    total = bridge().total;
  }
  return total ? total() : stage::KeyValueStore::instance().getInt(kGoldKey, 0);
}

void nativeAfterShareApp(int platform) { zorvane::common::afterShare(platform, 1); }

void nativeShareResult(int platform, int state) { zorvane::common::afterShare(platform, state); }

void nativeAfterComment() { zorvane::common::afterComment(); }

void nativeAfterVideo(int code) { ZorvaneAd::afterVideo(code); }

void nativeSetVideoButtonStatus(int status) {
  // The range test relies on the status constants being consecutive from kVideoHidden to
  // kVideoActive.
  if (status < ZorvaneAd::kVideoHidden || status > ZorvaneAd::kVideoActive) {
    TLOGW(kTag, "video button status %d is not one of 0, 1, 2; ignored", status);
    return;
  }
  ZorvaneAd::setVideoButtonStatus(status);
}

void nativeBackKeyBoard() {
  auto& input = stage::Director::instance().input();
  // Both halves of the key press are sent, so the key is not left held down.
  input.keyDown(stage::Key::Back);
  input.keyUp(stage::Key::Back);
}

}  // namespace platform
