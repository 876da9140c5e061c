/*
 * Each popup is built in the same order: create it, fetch the scene to hold it, set pictures and
 * positions, hand over the key handler, and attach it to the scene last, so an early return shows
 * nothing. An open popup is not remembered here; it is found again by its name among the scene's
 * children, which is how closing and the open test work. The panel with the next-pass key differs:
 * it goes into the layer it is given, not the scene, so closing a popup leaves it in place.
 */
#include "games/hex/game/pjlbx_game_popups.h"

#include "games/hex/common/pjlbx_common.h"
#include "games/hex/common/popup_pjlbx.h"
#include "platform/pub_host.h"
#include "stage/director.h"
#include "stage/input.h"
#include "stage/layer.h"
#include "stage/ui/button.h"
#include "stage/ui/image_view.h"

namespace {
// The two values order children of different parents: 20 is among the scene's children, where the
// game layer is added at 1, and 12 is among the children of the layer that gets the panel.
constexpr int kZPopup = 20, kZNextPanel = 12;
constexpr float kNextPassLift = 40;
}  // namespace

// Null when there is no scene, when no child has the name, or when the child with that name is of
// another type, so callers need only one test.
CommonPopupPjlbx* PjlbxGamePopups::named(const char* name) const {
  stage::Node* scene = scene_();
  return scene ? dynamic_cast<CommonPopupPjlbx*>(scene->childByName(name)) : nullptr;
}

bool PjlbxGamePopups::anyOpen() const {
  return named(kReturnLayer) || named(kResetLayer) || named(kGameOverLayer);
}

void PjlbxGamePopups::close(const char* name) {
  if (stage::Node* scene = scene_()) scene->removeChildByName(name);
}

void PjlbxGamePopups::openReturn(bool pause, int elapsed, Handler onKey) {
  CommonPopupPjlbx* popup = CommonPopupPjlbx::create(kReturnLayer, pjlbx::kPopupLayout, false);
  stage::Node* scene = scene_();
  if (!popup || !scene) return;
  CommonPopupPjlbx::setPicture(popup->title(), "popupLayer/titlePause.png");
  CommonPopupPjlbx::setPicture(popup->message(), "popupLayer/textReturn.png");
  // The message goes up 30 and the clock is placed 80 below its new height, so a message at y 300
  // ends at 330 with the clock at 250, 50 under the old spot.
  if (pause)
    if (stage::ImageView* message = popup->message()) {
      message->setPosition(message->x(), message->y() + 30);
      popup->addToPanel(pjlbx::makeClock(elapsed, "popupLayer/useTimeNum.png", 32, 42), message->x(),
                        message->y() - 80);
    }
  popup->setHandler(std::move(onKey));
  scene->addChild(popup, kZPopup);
}

void PjlbxGamePopups::openReset(Handler onKey) {
  CommonPopupPjlbx* popup = CommonPopupPjlbx::create(kResetLayer, pjlbx::kPopupLayout, false);
  stage::Node* scene = scene_();
  if (!popup || !scene) return;
  CommonPopupPjlbx::setPicture(popup->title(), "popupLayer/titleReset.png");
  CommonPopupPjlbx::setPicture(popup->message(), "popupLayer/textReset.png");
  if (stage::Button* left = popup->leftButton()) left->setNormalPicture("popupLayer/btnConfirm.png");
  if (stage::Button* right = popup->continueButton()) right->setNormalPicture("popupLayer/btnCancel.png");
  popup->setHandler(std::move(onKey));
  scene->addChild(popup, kZPopup);
}

void PjlbxGamePopups::openWin(int elapsed, bool lastPass, Handler onKey) {
  CommonPopupPjlbx* popup = CommonPopupPjlbx::create(kGameOverLayer, pjlbx::kPopupLayout, true);
  stage::Node* scene = scene_();
  if (!popup || !scene) return;
  CommonPopupPjlbx::setPicture(popup->title(), "popupLayer/titleGameOver.png");
  if (stage::ImageView* message = popup->message()) {
    CommonPopupPjlbx::setPicture(message, "popupLayer/textUseTime.png");
    // The clock is placed from the moved message: 80 left, then 170 right, puts it 90 right of the
    // message's first x, on the same raised line.
    message->setPosition(message->x() - 80, message->y() + 40);
    popup->addToPanel(pjlbx::makeClock(elapsed, "popupLayer/useTimeNum.png", 32, 42), message->x() + 170,
                      message->y());
  }
  stage::Button* left = popup->leftButton();
  stage::Button* right = popup->continueButton();
  if (left && right) {
    left->setNormalPicture("popupLayer/return.png");
    left->setPosition(left->x() - 45, left->y() + 30);
    right->setNormalPicture("popupLayer/share.png");
    right->setPosition(right->x() + 45, right->y() + 30);
    // Hiding share leaves its position intact, so the midpoint below still comes out between the
    // two keys.
    right->setVisible(PUB_IsShowShare());
    // Taken after both keys have moved. The sideways moves of 45 cancel out, while the lift of 30
    // stays in midY. With midY 130, next pass sits at 130 + 50 + 40 = 220 and play again at 120.
    const float midX = (left->x() + right->x()) / 2, midY = (left->y() + right->y()) / 2;
    // Next pass above the middle of the two, play again 100 below it. Our keys are taller than
    // the offset of 50 allows, so next pass sits higher by their overlap.
    const float nextY = midY + 50 + kNextPassLift;
    stage::Button* next = popup->addButton("popupLayer/btnNextPass.png", kTagNextPass, midX, nextY);
    stage::Button* again = popup->addButton("popupLayer/playAgain.png", kTagPlayAgain, midX, nextY - 100);
    if (next) next->setName("pjlbx_btn_next");
    if (again) again->setName("pjlbx_btn_again");
    // With next pass hidden, play again moves from 10 below the middle to exactly between the
    // return and share keys.
    if (lastPass && next && again) {
      next->setVisible(false);
      again->setPosition(midX, midY);
    }
  }
  popup->setHandler(std::move(onKey));
  scene->addChild(popup, kZPopup);
}

void PjlbxGamePopups::addNextPanel(stage::Node* layer, float boardOriginY, Handler onKey) {
  // A second call while the panel exists changes nothing: the first panel and its handler stay.
  if (!layer || layer->childByName(kNextPanel)) return;
  const stage::Size visible = stage::Director::instance().designSize();
  // The panel's height stops 60 short of the board's origin: an origin at y 400 gives a panel 340
  // high, with the key centred at 170.
  auto* panel = stage::LayerColor::create(stage::Color4B(0, 0, 0, 160), stage::Size(visible.width, boardOriginY - 60));
  panel->setName(kNextPanel);
  stage::TouchListener* guard = stage::listenTouches(panel, true);
  // Answers true only for touches inside the panel, so those above it are left to other listeners.
  guard->onBegan = [panel](const stage::Touch& t) { return panel->containsWorldPoint(t.location); };
  auto* next = stage::Button::create("popupLayer/btnNextPass.png");
  next->setAnchor(0.5f, 0.5f);
  next->setPosition(visible.width / 2, (boardOriginY - 60) / 2);
  next->setTag(kTagNextPass);
  next->setName("pjlbx_btn_next_panel");
  // The handler is moved into the click closure, which outlives this call; an empty handler still
  // gives the sound and nothing more.
  next->setOnClick([onKey = std::move(onKey)](stage::Widget*) {
    pjlbx::playButtonSound();
    if (onKey) onKey(kTagNextPass);
  });
  panel->addChild(next);
  layer->addChild(panel, kZNextPanel);
}
