/*
 * Asks about a level pack in a modal dialog and follows the download through the shared
 * g_iUpdateLevelsStatus, not a state of its own. Pressing "now" asks the checker for the download
 * and starts a per-frame poll; update() watches the status until it reads succeeded or failed,
 * then swaps the spinner for a picture. The next tap puts the status back to idle and either
 * closes the dialog or offers the choice again.
 */
#include "framework/updates/update_levels_dialog.h"

#include "framework/updates/check_update_levels.h"
#include "stage/actions.h"
#include "stage/director.h"
#include "stage/input.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"

namespace ns_common {
namespace {
constexpr uint8_t kDim = 192;
constexpr float kTurnSeconds = 1.5f;
// The spinner and the results sit below the explanation, above the buttons.
constexpr float kMiddleShare = 0.42f;
}  // namespace

CUpdateLevels* CUpdateLevels::create(int zOrder, stage::Node* parent, const std::string& updateName, Callback callback) {
  if (parent == nullptr) return nullptr;
  CUpdateLevels* dialog = stage::makeAutoreleased<CUpdateLevels>(updateName, std::move(callback));
  if (dialog) parent->addChild(dialog, zOrder);
  return dialog;
}

bool CUpdateLevels::init(const std::string& updateName, Callback callback) {
  if (!stage::Layer::init()) return false;
  updateName_ = updateName;
  callback_ = std::move(callback);
  const stage::Size visible = stage::Director::instance().designSize();
  setName(kName);
  setSize(visible);
  // The dim is its own layer: opacity cascades, and the box must stay opaque.
  addChild(stage::LayerColor::create(stage::Color4B(0, 0, 0, kDim), visible), 0);
  stage::TouchListener* guard = stage::guardAsModal(this);
  guard->onEnded = [this](const stage::Touch&) { OnTapAnywhere(); };

  bg_ = stage::Sprite::create("update_levels/bg.png");
  bg_->setAnchor(0.5f, 0.5f);
  bg_->setPosition(visible.width / 2, visible.height / 2);
  bg_->setName("bg");
  addChild(bg_, 1);
  const stage::Size b = bg_->size();
  auto* title = stage::Sprite::create("update_levels/title.png");
  title->setAnchor(0.5f, 0.5f);
  title->setPosition(b.width / 2, b.height - 70);
  title->setName("title");
  bg_->addChild(title, 1);
  const struct {
    const char* picture;
    int tag;
    float x;
    const char* name;
  } buttons[] = {{"update_levels/later.png", kTagLater, b.width / 4, "later"},
                 {"update_levels/now.png", kTagNow, b.width * 3 / 4, "now"}};
  for (const auto& spec : buttons) {
    auto* button = stage::Button::create(spec.picture);
    button->setAnchor(0.5f, 0.5f);
    button->setPosition(spec.x, 80);
    button->setTag(spec.tag);
    button->setName(spec.name);
    // Copied to a local and captured by value, because the handler outlives the buttons array,
    // which is gone when init returns.
    const int tag = spec.tag;
    button->setOnClick([this, tag](stage::Widget*) { OnButton(tag); });
    bg_->addChild(button, 2);
  }
  // A download already under way (started by the day's check) is shown, not asked for again.
  if (g_iUpdateLevelsStatus.load() != kUpdateIdle) StartWaiting();
  return true;
}

void CUpdateLevels::OnButton(int tag) {
  if (done_) return;
  const int status = g_iUpdateLevelsStatus.load();
  // With a result on show a button counts as a tap anywhere: after a failure the first press
  // clears the picture and the next one makes the choice.
  if (status == kUpdateSucceeded || status == kUpdateFailed) {
    OnTapAnywhere();
    return;
  }
  if (status != kUpdateIdle) return;  // a download runs: both buttons wait for it
  if (tag == kTagLater) {
    Finish(kResultLater);
    return;
  }
  // Nothing announced: the download cannot start, which the failure picture says at once.
  if (CCheckUpdateLevels::Instance()->DownloadLevels(updateName_) != 0) g_iUpdateLevelsStatus = kUpdateFailed;
  StartWaiting();
}

void CUpdateLevels::StartWaiting() {
  // Both parts are guarded, so a second call neither stacks another spinner nor schedules update()
  // twice.
  if (!spinner_) {
    spinner_ = stage::Sprite::create("update_levels/process.png");
    spinner_->setAnchor(0.5f, 0.5f);
    const stage::Size b = bg_->size();
    spinner_->setPosition(b.width / 2, b.height * kMiddleShare);
    spinner_->setName("process");
    spinner_->runAction(stage::RepeatForever::create(stage::RotateBy::create(kTurnSeconds, -360.f)));
    bg_->addChild(spinner_, 3);
  }
  if (!checking_) {
    checking_ = true;
    scheduleUpdate();
  }
}

void CUpdateLevels::update(float) {
  const int status = g_iUpdateLevelsStatus.load();
  if (status != kUpdateSucceeded && status != kUpdateFailed) return;
  ShowResult(status == kUpdateSucceeded ? "update_levels/success.png" : "update_levels/fail.png");
  // Cleared so that StartWaiting schedules the poll again when the player retries after a failure.
  checking_ = false;
  unscheduleUpdate();
}

void CUpdateLevels::ShowResult(const char* picture) {
  if (spinner_) {
    spinner_->removeFromParent();
    spinner_ = nullptr;
  }
  if (result_) result_->removeFromParent();
  result_ = stage::Sprite::create(picture);
  result_->setAnchor(0.5f, 0.5f);
  const stage::Size b = bg_->size();
  result_->setPosition(b.width / 2, b.height * kMiddleShare);
  result_->setName("result");
  bg_->addChild(result_, 3);
}

void CUpdateLevels::ClearResult() {
  // Walks the addresses of the members, so the null lands in the fields themselves, which
  // StartWaiting and OnTapAnywhere test.
  for (stage::Sprite** p : {&result_, &spinner_}) {
    if (*p) (*p)->removeFromParent();
    *p = nullptr;
  }
}

void CUpdateLevels::OnTapAnywhere() {
  // Before the picture is up a tap must not count: resetting the status here would hide the
  // outcome from update(), which would go on polling.
  if (done_ || result_ == nullptr) return;
  const int status = g_iUpdateLevelsStatus.load();
  if (status == kUpdateSucceeded) {
    // Reset before Finish, since its callback may open this dialog again and init would take a
    // leftover status for a running download.
    g_iUpdateLevelsStatus = kUpdateIdle;
    Finish(kResultInstalled);
  } else if (status == kUpdateFailed) {
    g_iUpdateLevelsStatus = kUpdateIdle;
    ClearResult();
  }
}

void CUpdateLevels::Finish(int result) {
  done_ = true;
  unscheduleUpdate();
  // The callback may open screens; the dialog goes first so it never sees itself twice.
  Callback callback = std::move(callback_);
  // Removal from the parent may drop the last reference; this extra one keeps the dialog alive
  // through the callback, which receives it. The result pointer is to a parameter, so it is valid
  // during that call alone.
  retain();
  removeFromParent();
  if (callback) callback(this, &result);
  release();
}

}  // namespace ns_common
