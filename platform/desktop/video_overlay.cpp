#include "platform/desktop/video_overlay.h"

#include <cmath>

#include "platform/desktop/desktop_host.h"
#include "platform/desktop/modal_overlay.h"
#include "platform/desktop/overlay_shapes.h"
#include "platform/native_entry.h"
#include "stage/director.h"
#include "stage/draw_node.h"
#include "stage/label.h"
#include "util/pub_string.h"

namespace platform::desktop {

namespace {
struct VideoState {
  ModalOverlay modal;
  stage::RefPtr<stage::Label> countdown;
  stage::RefPtr<stage::Node> closeButton;
  float remaining = 0;
};

VideoState& state() {
  stage::Director::instance();  // made first, so it outlives this state
  static VideoState s;
  return s;
}

void finish(int code) {
  auto& s = state();
  // Makes each video report once: a close that comes after the end finds nothing open.
  if (!s.modal.isOpen()) return;
  s.modal.close();
  s.countdown.reset();
  s.closeButton.reset();
  // Called last, when the modal is closed and the references are dropped, so an app that asks for
  // another video from within this call can open it and keep its new nodes.
  nativeAfterVideo(code);
}

// Rounds up, so 4.2 seconds left shows 5 and 0.3 shows 1; a running video never shows 0.
std::string countdownText(float remaining) { return PUB_strformat("%d", static_cast<int>(std::ceil(remaining))); }
}  // namespace

void showRewardVideo(int flag, const std::string& locale) {
  auto& s = state();
  if (!s.modal.open(kVideoOverlayName, stage::Color4B(8, 10, 20, 235), [](stage::Vec2 where) {
        // Taps elsewhere do nothing, unlike in the exit dialog, where a tap beside the box closes
        // it.
        if (hits(state().closeButton.get(), where)) closeRewardVideo();
      }, [] { closeRewardVideo(); }))
    return;
  stage::Node* layer = s.modal.layer();
  const float w = stage::kDesignWidth, h = stage::kDesignHeight;

  auto* screen = roundedBox(stage::Size(600, 400), 28, stage::Color4B(52, 60, 92, 255));
  screen->setPosition(w / 2 - 300, h / 2 - 160);
  layer->addChild(screen);

  const char* title = flag == 0 ? textForLocale(locale, "观看视频领取金币", "動画を見てコインをもらう", "Watch to earn gold")
                                : textForLocale(locale, "观看视频复活", "動画を見て復活", "Watch to continue");
  auto* titleLabel = centredText(title, 36, 560);
  titleLabel->setPosition(w / 2, h / 2 + 160);
  layer->addChild(titleLabel, 1);

  // The state outlives each video, so the time must be set afresh on opening.
  s.remaining = kDesktopVideoSeconds;
  auto* count = centredText(countdownText(s.remaining), 120, 400);
  count->setName(kVideoCountdownName);
  count->setPosition(w / 2, h / 2 + 40);
  layer->addChild(count, 1);
  s.countdown = count;

  auto* close = titledButton("X", stage::Size(76, 76), stage::Color4B(200, 70, 70, 255));
  close->setName(kVideoCloseName);
  close->setPosition(w / 2 + 260, h / 2 + 260);
  layer->addChild(close, 2);
  s.closeButton = close;

  layer->schedule(
      [](float dt) {
        auto& st = state();
        st.remaining -= dt;
        if (st.remaining <= 0) {
          finish(0);
          // finish has already removed the layer and reset the countdown, so nothing below may
          // run.
          return;
        }
        if (st.countdown) st.countdown->setText(countdownText(st.remaining));
      },
      0.f, "countdown");
}

bool isRewardVideoShowing() { return state().modal.isOpen(); }

void closeRewardVideo() { finish(1); }

}  // namespace platform::desktop
