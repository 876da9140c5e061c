#include <mutex>
#include <utility>

#include "platform/host_classes.h"
#include "platform/kvl_jni_helper.h"
#include "platform/zorvane_common.h"
#include "stage/data/file_utils.h"
#include "util/log.h"

namespace zorvane::common {

using namespace platform::host;

namespace {
constexpr const char* kTag = "share";

std::mutex& shareMutex() {
  static std::mutex m;
  return m;
}

ShareCallback& pendingShare() {
  static ShareCallback cb;
  return cb;
}

// The picture a share carries: the app's own picture in its files directory.
std::string sharePicture() { return stage::FileUtils::instance().writableDir() + "app_show.png"; }
}  // namespace

int getShareMode() {
  return CKvlJniHelper::getInstance().callStaticIntMethod(kGameActHelper, method::kGetShareMode);
}

void shareApp(const std::string& title, const std::string& text, ShareCallback callback,
              stage::Vec2 position) {
  shareApp(title, text, sharePicture(), std::move(callback), position);
}

void shareApp(const std::string& title, const std::string& text, const std::string& imagePath,
              ShareCallback callback, stage::Vec2 position) {
  auto& jni = CKvlJniHelper::getInstance();
  const int mode = getShareMode();
  if (mode != 1 && mode != 2) {
    TLOGW(kTag, "the host offers no share route (mode %d)", mode);
    if (callback) callback(0, 2);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(shareMutex());
    pendingShare() = std::move(callback);
  }
  bool reached = mode == 1
      ? jni.callStaticVoidMethod(kGameActHelper, method::kShareApp, {title, text, imagePath})
      : jni.callStaticVoidMethod(kGameActHelper, method::kShareAppBySys, {title, text, std::string()});
  if (!reached) afterShare(0, 2);
}

void afterShare(int platform, int state) {
  ShareCallback cb;
  {
    std::lock_guard<std::mutex> lock(shareMutex());
    cb = std::move(pendingShare());
    pendingShare() = nullptr;
  }
  if (!cb) {
    TLOGD(kTag, "share answer %d without a share waiting; ignored", state);
    return;
  }
  cb(platform, state);
}

bool hasPendingShare() {
  std::lock_guard<std::mutex> lock(shareMutex());
  return static_cast<bool>(pendingShare());
}

}  // namespace zorvane::common
