// The video button: a picture that plays a reward video when released, following the host's
// video availability (hidden, dimmed and inert, or active and pulsing).
#include <utility>

#include "platform/zorvane_ad.h"
#include "stage/actions.h"
#include "stage/director.h"
#include "stage/input.h"
#include "stage/sprite.h"
#include "util/log.h"

namespace {

// The last status given to setVideoButtonStatus. New buttons do not read it; createVideoPalyBtn
// asks for the availability itself.
int g_status = ZorvaneAd::kVideoHidden;

constexpr float kPulseScale = 1.1f;
constexpr float kPulseSeconds = 0.8f;
const stage::Color3B kDimmed(128, 128, 128);

class VideoButton : public stage::Sprite {
 public:
  static VideoButton* create(const std::string& image, int flag, ZorvaneAd::VideoCallback callback) {
    auto* b = new VideoButton();
    if (!b->initButton(image, flag, std::move(callback))) {
      delete b;
      return nullptr;
    }
    // The pulse is slow: twenty steps a second keep its pace and redraw the screen a third as
    // often (in a web page each redraw costs the browser more than drawing it costs the app).
    b->setAmbientInterval(1.f / 20);
    b->autorelease();
    return b;
  }

  void setStatus(int status) {
    // The old pulse is stopped and the scale reset first, so setting the active status twice does
    // not run two pulses, and a button caught in mid-pulse does not stay enlarged.
    stopActionByTag(ZorvaneAd::kPulseActionTag);
    setScale(1.f);
    setVisible(status != ZorvaneAd::kVideoHidden);
    enabled_ = status == ZorvaneAd::kVideoActive;
    setColor(enabled_ ? stage::Color3B::white() : kDimmed);
    if (status == ZorvaneAd::kVideoActive) {
      // One round takes 1.6 seconds: 0.8 up to scale 1.1 and 0.8 back to 1.
      auto* pulse = stage::RepeatForever::create(stage::Sequence::create(
          {stage::ScaleTo::create(kPulseSeconds, kPulseScale), stage::ScaleTo::create(kPulseSeconds, 1.f)}));
      pulse->setTag(ZorvaneAd::kPulseActionTag);
      runAction(pulse);
    }
  }

  void describe(stage::NodeDescription& out) const override {
    stage::Sprite::describe(out);
    out.kind = "Button";
    out.enabled = enabled_;
    out.bright = enabled_;
  }

 private:
  bool initButton(const std::string& image, int flag, ZorvaneAd::VideoCallback callback) {
    // Comes before the listener is registered, so a button that create deletes after a failed load
    // has left no listener pointing at it.
    if (!initWithPicture(image)) return false;
    setAnchor(0.5f, 0.5f);
    flag_ = flag;
    callback_ = std::move(callback);
    auto* listener = stage::listenTouches(this, true);
    listener->onBegan = [this](const stage::Touch& t) {
      return enabled_ && isVisibleInTree() && containsWorldPoint(t.location);
    };
    listener->onEnded = [this](const stage::Touch& t) {
      // Checked again on release, since the status may have changed while the finger was down.
      // Letting go outside the button plays nothing.
      if (enabled_ && containsWorldPoint(t.location)) ZorvaneAd::playVideo(flag_, callback_);
    };
    return true;
  }

  int flag_ = 0;
  bool enabled_ = false;
  ZorvaneAd::VideoCallback callback_;
};

// Walks the whole tree below the node, including the children of matching buttons. A null node is
// accepted, so the caller need not check for a missing scene or overlay.
void applyBelow(stage::Node* node, int status) {
  if (!node) return;
  for (stage::Node* child : node->children()) {
    if (child->name() == ZorvaneAd::kVideoButtonName) ZorvaneAd::applyVideoButtonStatus(child, status);
    applyBelow(child, status);
  }
}

}  // namespace

stage::Node* ZorvaneAd::createVideoPalyBtn(stage::Node* parent, const std::string& image, stage::Vec2 position,
                                         int zOrder, int flag, VideoCallback callback) {
  if (!parent) return nullptr;
  const std::string fallback = flag == 0 ? "ico_video.png" : "ico_video_alive.png";
  // The callback is copied here, not moved, because the second attempt below still needs it if
  // this picture fails.
  VideoButton* button = image.empty() ? nullptr : VideoButton::create(image, flag, callback);
  // A named picture that is missing still gives the screen its reward, under the default picture.
  if (!button) {
    if (!image.empty()) TLOGW("video", "video button picture \"%s\" is missing; using %s", image.c_str(), fallback.c_str());
    button = VideoButton::create(fallback, flag, std::move(callback));
  }
  if (!button) return nullptr;
  button->setName(kVideoButtonName);
  button->setPosition(position);
  parent->addChild(button, zOrder);
  // Hidden takes precedence: readiness is asked only when videos may be shown at all.
  const int status = !isShowVideo() ? kVideoHidden : isVideoReady() ? kVideoActive : kVideoDimmed;
  button->setStatus(status);
  return button;
}

void ZorvaneAd::applyVideoButtonStatus(stage::Node* button, int status) {
  // The cast gives null for a null pointer or for another kind of node that carries the same name,
  // and both are then ignored.
  if (auto* b = dynamic_cast<VideoButton*>(button)) b->setStatus(status);
}

// Reaches the buttons under the running scene and the overlay; a button in a tree attached to
// neither keeps the status it had.
void ZorvaneAd::setVideoButtonStatus(int status) {
  g_status = status;
  auto& director = stage::Director::instance();
  applyBelow(director.runningScene(), status);
  applyBelow(director.overlay(), status);
}

int ZorvaneAd::videoButtonStatus() { return g_status; }
