/*
 * Explains one tool, chosen by number, and lets the player tick a box whose state is stored for
 * that tool. The check box keeps ticked_ up to date, and nothing is stored until confirm is
 * pressed. Confirming saves the choice, starts the closing animation and then runs the action
 * passed in.
 */
#include "games/sudoku/dialogs/tip_layer.h"

#include "games/sudoku/rules/game_options.h"
#include "games/sudoku/rules/sudoku_services.h"
#include "stage/sprite.h"
#include "stage/ui/check_box.h"

namespace shudu {

namespace {
constexpr uint8_t kDim = 120;
// Title and text of each tool's explanation, by tool number.
constexpr const char* kTitles[CTipLayer::kTipCount] = {
    "Tip/Title_LastStep.png", "Tip/Title_NextStep.png", "Tip/Title_Tag.png", "Tip/Title_Del.png",
    "Tip/Title_Write.png"};
constexpr const char* kTexts[CTipLayer::kTipCount] = {
    "Tip/Decs_LastStep.png", "Tip/Decs_NextStep.png", "Tip/Decs_Tag.png", "Tip/Decs_Del.png",
    "Tip/Decs_Write.png"};
}  // namespace

CTipLayer* CTipLayer::create(int n, std::function<void()> action) {
  return stage::makeAutoreleased<CTipLayer>(n, std::move(action));
}

bool CTipLayer::init(int n, std::function<void()> action) {
  // n indexes both picture tables, so it is checked before anything is built; a number out of
  // range makes init fail.
  if (n < 0 || n >= kTipCount) return false;
  if (!initDialog(g_pTipLayer, kDim, "Tip/Frame.png")) return false;
  tip_ = n;
  action_ = std::move(action);
  const stage::Size b = box()->size();
  addBoxPicture(kTitles[n], b.width / 2, b.height - 60, "Title");
  addBoxPicture(kTexts[n], b.width / 2, b.height * 0.6f, "Decs");
  auto* check = stage::CheckBox::create("Tip/Unchecked.png", "Tip/Checked.png");
  check->setAnchor(0.5f, 0.5f);
  check->setPosition(b.width / 2, 170);
  check->setName("Check");
  check->setTag(kTagCheck);
  check->setOnChange([this](stage::CheckBox*, bool selected) {
    // This change does not pass through HandleItem, so the base class does not filter it and
    // closing() has to be tested here.
    if (!closing()) ticked_ = selected;
  });
  box()->addChild(check, 2);
  addBoxButton("Tip/Confirm.png", kTagConfirm, b.width / 2, 80, "Confirm");
  dropIn();
  return true;
}

bool CTipLayer::needShowTip(int n) { return NeedShowTip(*Services().keyValues, n); }

void CTipLayer::toggleCheck() {
  if (auto* check = dynamic_cast<stage::CheckBox*>(box()->childByName("Check"))) {
    check->setSelected(!check->isSelected());
    // Copied here directly, so ticked_ is right whether or not setSelected triggers the change
    // handler.
    ticked_ = check->isSelected();
  }
}

void CTipLayer::HandleItem(int tag) {
  if (tag == kTagCheck) {
    toggleCheck();
    return;
  }
  if (tag != kTagConfirm) return;
  // The choice is stored even when the box is not ticked, and before the action can replace the
  // scene.
  StoreTipChoice(*Services().keyValues, tip_, ticked_);
  // The dialog may go with the scene the action replaces, so the action runs last.
  std::function<void()> action = action_;
  // This only starts the animation. The local copy of the action keeps the function alive even if
  // running it destroys the dialog and action_ with it.
  close();
  if (action) action();
}

}  // namespace shudu
