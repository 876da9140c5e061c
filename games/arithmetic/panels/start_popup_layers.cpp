/*
 * Builds three dialogs on the modal frame and routes their buttons. In the start panel and the
 * pause popup the buttons share one handler that passes the tag to onTag: the choice that goes on
 * with the game removes the dialog and then runs the callback, while the other calls GoToLevels
 * and runs no callback. The grade ladder has a single button and no callback, so it just removes
 * itself.
 */
#include "games/arithmetic/frame/susuan_frame.h"
#include "games/arithmetic/panels/panels.h"
#include "games/arithmetic/rules/modes.h"
#include "stage/director.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"

namespace susuan {

namespace {
// Equal to the bar height in play_layer.cpp, which draws the same top_bg picture, so the start
// panel's bar lands on the game's own bar.
constexpr float kBarY = 1225;
}

CSusuanGStartLayer* CSusuanGStartLayer::create(int z, int mode) {
  return stage::makeAutoreleased<CSusuanGStartLayer>(z, mode);
}

bool CSusuanGStartLayer::init(int z, int mode) {
  if (!initModal(kStartLayerName, stage::Color4B(40, 40, 40, 100))) return false;
  setZ(z);
  const stage::Size screen = stage::Director::instance().designSize();
  AddPicture(this, "susuan_typeselect/top_bg.png", {screen.width / 2, kBarY});
  auto handle = [this](int tag) { onTag(tag); };
  AddButton(this, "susuan_typeselect/return.png", 1, {55, kBarY}, handle)->setName("startReturn");
  auto* title = AddPicture(this, "susuan_typeselect/Smodetitle.png", {560, kBarY}, 2);
  FitWidth(title, 240);
  auto* modeTitle = AddPicture(this, ModeInfoOf(mode).titlePicture, {290, kBarY}, 2);
  FitWidth(modeTitle, 270);
  AddButton(this, "susuan_start/start_btn.png", 0, {screen.width / 2, screen.height / 2}, handle)
      ->setName("startButton");
  return true;
}

void CSusuanGStartLayer::onTag(int tag) {
  if (tag == 0) {
    // The callback may open things of its own; the panel goes first so they come out on top.
    auto callback = callback_;
    // The extra reference keeps the layer valid if leaving the parent drops the last one; release
    // pairs with it once the callback has returned.
    retain();
    removeFromParent();
    if (callback) callback();
    release();
  } else if (tag == 1) {
    GoToLevels();
  }
}

PopupLayer* PopupLayer::create(int z) { return stage::makeAutoreleased<PopupLayer>(z); }

bool PopupLayer::init(int z) {
  if (!initModal(kPopupLayerName, stage::Color4B(40, 40, 40, 100))) return false;
  setZ(z);
  const stage::Size screen = stage::Director::instance().designSize();
  const stage::Vec2 centre(screen.width / 2, 680);
  auto* box = AddPicture(this, "susuanquit/bg.png", centre);
  // The edges follow from the picture's height, with y growing upwards: a box 400 high has its top
  // at 880 and bottom at 480, which puts the title at 820 and the buttons at 560.
  const float top = centre.y + box->size().height / 2;
  const float bottom = centre.y - box->size().height / 2;
  AddPicture(this, "susuanquit/promptTitle.png", {centre.x, top - 60}, 2);
  AddPicture(this, "susuanquit/promptText.png", {centre.x, centre.y + 10}, 2);
  auto handle = [this](int tag) { onTag(tag); };
  AddButton(this, "susuanquit/quitbtn.png", 0, {centre.x - 135, bottom + 80}, handle, 3)->setName("popupQuit");
  AddButton(this, "susuanquit/rtnbtn.png", 1, {centre.x + 135, bottom + 80}, handle, 3)->setName("popupReturn");
  return true;
}

void PopupLayer::onTag(int tag) {
  if (tag == 0) {
    GoToLevels();
  } else if (tag == 1) {
    // The popup is gone before the callback resumes the round, so a pause asked for from then on
    // is not turned away by pauseGame's check for an open popup.
    auto callback = callback_;
    retain();
    removeFromParent();
    if (callback) callback();
    release();
  }
}

CSusuanIntegralLayer* CSusuanIntegralLayer::create(int z) { return stage::makeAutoreleased<CSusuanIntegralLayer>(z); }

bool CSusuanIntegralLayer::init(int z) {
  if (!initModal(kIntegralLayerName, stage::Color4B(40, 40, 40, 192))) return false;
  setZ(z);
  const stage::Size screen = stage::Director::instance().designSize();
  auto* box = AddPicture(this, "susuan_grade/grade_bg.png", {screen.width / 2, screen.height / 2});
  const float right = screen.width / 2 + box->size().width / 2;
  const float top = screen.height / 2 + box->size().height / 2;
  // The button's centre lies 52 in from the box's top right corner: a box 600 wide on a screen 720
  // wide has its right edge at 660 and the button at x 608.
  AddButton(this, "susuan_mode/susuan_mode_close.png", 0, {right - 20 - 32, top - 20 - 32},
            [this](int tag) { onButton(tag); }, 3)
      ->setName("gradeClose");
  return true;
}

}  // namespace susuan
