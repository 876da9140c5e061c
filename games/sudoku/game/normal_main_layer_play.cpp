// What the player does on the game layer: touching a cell, the game buttons, the first-use
// explanations, hints, and the desktop's keyboard play on the same handlers.
#include "games/sudoku/game/normal_main_layer.h"

#include <algorithm>

#include "games/sudoku/board/board_geometry.h"
#include "games/sudoku/game/game_dialogs.h"
#include "games/sudoku/game/sudoku_animations.h"
#include "games/sudoku/rules/game_options.h"
#include "games/sudoku/rules/hints.h"
#include "games/sudoku/rules/sudoku_services.h"
#include "stage/actions.h"
#include "stage/director.h"
#include "stage/label.h"
#include "stage/scene.h"
#include "stage/ui/button.h"

namespace shudu {

namespace {
constexpr int kCheckAnimationZ = 99;
constexpr float kAnimationCellSize = 171;  // the frames of the cell animations are this wide
constexpr float kCannotChangeSeconds = 2;
// Lets ShowCannotChange find and stop its own earlier hide action.
constexpr int kCannotChangeActionTag = 0x5d01;

// Read from the config at each call, so a changed setting applies from the next press.
bool CheckErrOn() { return ReadCheckErr(*Services().config); }
}  // namespace

bool CNormalMainLayer::DialogShown() const {
  const stage::Node* owner = scene();
  if (!owner) return false;
  for (const char* name : {kPauseDialogName, kConfirmDialogName, kTipDialogName, kSuccessDialogName,
                           kCleanDialogName, kGuideLayerName})
    if (IsShown(owner, name)) return true;
  return false;
}

// Converts the point to the grid's coordinates and tries the cells in turn. It does not look at
// touchable_ or stopped_ as PressKey does, so a caller that must respect them has to test them
// first.
bool CNormalMainLayer::TouchBoardAt(stage::Vec2 world) {
  if (!board_ || !grid_) return false;
  const stage::Vec2 local = grid_->toLocal(world);
  const stage::Size cell = CellSizeOf(n_);
  for (int x = 0; x < n_; ++x) {
    for (int y = 0; y < n_; ++y) {
      const stage::Vec2 o = CalcDigitPosBy(x, y);
      // All four edges belong to the cell. Where two cells share an edge, the one with the lower
      // x, then the lower y, takes the touch.
      if (local.x < o.x || local.y < o.y || local.x > o.x + cell.width ||
          local.y > o.y + cell.height)
        continue;
      const bool bars = board_->Select(x, y, CheckErrOn());
      ShowBars(bars);
      RedrawCells();
      AssociateBtn();
      return true;
    }
  }
  return false;
}

void CNormalMainLayer::HandleBtn(int tag, bool explainTools) {
  if (!board_) return;
  // A digit button's tag is the digit itself. The tool tags start at 10, above the largest digit;
  // on a 4x4 board a tag of 5 falls through to the switch and does nothing.
  if (tag >= 1 && tag <= n_) {
    PressDigit(tag);
    return;
  }
  switch (tag) {
    case kBtnClear:
      // The selection is tested before the tip, so pressing clear with no cell selected does not
      // open an explanation.
      if (board_->selected()) RunWithTip(kTipClear, &CNormalMainLayer::DoClear, explainTools);
      break;
    case kBtnUndo: RunWithTip(kTipUndo, &CNormalMainLayer::DoUndo, explainTools); break;
    case kBtnRedo: RunWithTip(kTipRedo, &CNormalMainLayer::DoRedo, explainTools); break;
    case kBtnFlag: RunWithTip(kTipFlag, &CNormalMainLayer::DoFlag, explainTools); break;
    case kBtnWrite: RunWithTip(kTipWrite, &CNormalMainLayer::DoWriteSwitch, explainTools); break;
    case kBtnHint: UseHint(); break;
    case kBtnPause:
      // A solved board has nothing to pause: its success sequence or solved view owns the screen.
      if (succeeded_ || solvedView_ || !scene() || IsShown(scene(), kPauseDialogName)) break;
      // Stops the clock while the dialog is open. PauseCb lifts the stop.
      stopped_ = true;
      AddPauseDialog(scene(), [this](int code) { PauseCb(code); });
      break;
    case kBtnSolvedBack: OpenLevelList(); break;
    case kBtnSolvedReplay: Replay2(); break;
    default: break;
  }
}

// Runs the tool at once, or hands it to the explanation dialog. In the second case this returns
// before the tool has run, so each tool method tests its own conditions and does its own redraw
// and save.
void CNormalMainLayer::RunWithTip(int tip, void (CNormalMainLayer::*action)(), bool explain) {
  if (explain && TipDue(tip) && scene()) {
    // The explanation runs the tool when it is confirmed; the back key closes it without acting.
    AddTipDialog(scene(), tip, [this, action] { (this->*action)(); });
    return;
  }
  (this->*action)();
}

// Only a changed board goes on to be saved and animated; the other outcomes return from the
// switch. The save comes before the animation, and a finished board is noticed by the next Tick.
void CNormalMainLayer::PressDigit(int digit) {
  if (!board_->selected()) return;
  const DigitResult result = board_->PressDigit(digit, writeStatus_, CheckErrOn());
  switch (result.outcome) {
    case DigitOutcome::kNoSelection: return;
    case DigitOutcome::kIgnored: RedrawCells(); return;
    case DigitOutcome::kCannotChange:
      RedrawCells();
      ShowCannotChange();
      return;
    case DigitOutcome::kChanged: break;
  }
  RedrawCells();
  AssociateBtn();
  Save();
  PlayCheck(result.completed);
}

void CNormalMainLayer::DoClear() {
  // False means that nothing was cleared, so there is nothing to redraw or save.
  if (!board_->PressClear(CheckErrOn())) return;
  RedrawCells();
  AssociateBtn();
  Save();
}

void CNormalMainLayer::DoUndo() {
  board_->BackStep();
  // Marks of an entry that was taken back must not stay on the board.
  board_->SetErr0(CellPos{}, true);
  // The marks of the whole board were just removed, so the selected cell is checked again when the
  // option is on.
  if (auto sel = board_->selected(); sel && CheckErrOn()) board_->CheckErr(*sel, 1);
  RedrawCells();
  AssociateBtn();
  Save();
}

void CNormalMainLayer::DoRedo() {
  board_->NextStep();
  // Same order as in DoUndo: the step first, then the old marks go, then the selected cell is
  // checked against the new digits.
  board_->SetErr0(CellPos{}, true);
  if (auto sel = board_->selected(); sel && CheckErrOn()) board_->CheckErr(*sel, 1);
  RedrawCells();
  AssociateBtn();
  Save();
}

void CNormalMainLayer::DoFlag() {
  if (!board_->ToggleFlag()) return;
  // Dereferenced without a test, which relies on ToggleFlag returning true only while a cell is
  // selected.
  const CellPos sel = *board_->selected();
  RedrawCell(sel.x, sel.y);
  Save();
}

void CNormalMainLayer::DoWriteSwitch() {
  // PressDigit passes this status to the board, so the switch affects the digits pressed from now
  // on and leaves the cells as they are.
  writeStatus_ = ToggleWriteStatus(*Services().config, writeStatus_);
  ApplyWriteStatusLook();
}

void CNormalMainLayer::UseHint() {
  // The qualifier is needed because the member of the same name hides the free function. A hint
  // without an answer takes the same redraw and save path as a revealed one.
  switch (shudu::UseHint(*board_, *Services().keyValues, CheckErrOn())) {
    case HintOutcome::kNotAllowed:
    case HintOutcome::kNoHintsLeft: return;
    case HintOutcome::kRevealed:
    case HintOutcome::kNoAnswer: break;
  }
  // A delta of 0 changes no count; it just refreshes the label after the hint was spent.
  TishiCb(0);
  RedrawCells();
  AssociateBtn();
  Save();
}

void CNormalMainLayer::TishiCb(int delta) {
  int count = GetHintCount(*Services().keyValues);
  if (delta != 0) count = shudu::TishiCb(*Services().keyValues, delta);
  if (hintLabel_) hintLabel_->setText(HintLabelText(count));
}

void CNormalMainLayer::WatchCb(int result) {
  // A watched video always pays; the label follows only while this game is on screen.
  const int count = shudu::WatchCb(*Services().keyValues, result);
  if (Running() == this && hintLabel_) hintLabel_->setText(HintLabelText(count));
}

void CNormalMainLayer::ShowCannotChange() {
  if (!tipSprite_) return;
  // Restarts the two seconds on a repeated press. With presses at 0 s and 1.5 s the message goes
  // at 3.5 s; the first action, left running, would hide it at 2 s.
  tipSprite_->stopActionByTag(kCannotChangeActionTag);
  tipSprite_->setVisible(true);
  stage::Action* hide = stage::Sequence::create(
      {stage::DelayTime::create(kCannotChangeSeconds), stage::Hide::create()});
  hide->setTag(kCannotChangeActionTag);
  tipSprite_->runAction(hide);
}

void CNormalMainLayer::PlayOnCell(int x, int y, const std::string& animation) {
  const stage::Size cell = CellSizeOf(n_);
  const stage::Vec2 o = CalcDigitPosBy(x, y);
  PlayAnimationOnce(grid_, animation, o.x + cell.width / 2, o.y + cell.height / 2,
                    cell.width / kAnimationCellSize, kCheckAnimationZ);
}

void CNormalMainLayer::PlayCheck(const CompletedLines& lines) {
  // The three lists are played one after the other without removing duplicates, so a cell listed
  // in both the row and the region gets two animations.
  for (const auto* line : {&lines.region, &lines.row, &lines.column})
    for (const CellPos& p : *line) PlayOnCell(p.x, p.y, kAniCheck);
}

// ---- keyboard ---------------------------------------------------------------------------------

void CNormalMainLayer::MoveSelection(int dx, int dy) {
  int x = 0;
  int y = n_ - 1;  // the first key press starts at the top-left cell
  // With no selection the direction is ignored: on a 9x9 board any arrow selects (0, 8). After
  // that the move is clamped, so Up from (0, 8) stays there instead of wrapping round.
  if (auto sel = board_->selected()) {
    x = std::clamp(sel->x + dx, 0, n_ - 1);
    y = std::clamp(sel->y + dy, 0, n_ - 1);
  }
  const bool bars = board_->Select(x, y, CheckErrOn());
  ShowBars(bars);
  RedrawCells();
  AssociateBtn();
}

void CNormalMainLayer::PressKey(stage::Key key) {
  using stage::Key;
  // Keys are dropped while the game is stopped or a dialog is open, so Space and P can open the
  // pause dialog but not close it.
  if (!board_ || !touchable_ || stopped_ || DialogShown()) return;
  auto press = [this](int tag) {
    // A key does what its button does, and nothing while the button is disabled.
    stage::Button* b = ButtonByTag(tag);
    if (b && b->isEnabled()) HandleBtn(tag, false);
  };
  if (key >= Key::Num1 && key <= Key::Num9) {
    // The digit keys have consecutive values, so Num3 gives 3, which is also the button's tag. On
    // a 6x6 board 7 to 9 are ignored.
    const int digit = int(key) - int(Key::Num0);
    if (digit <= n_) press(digit);
    return;
  }
  switch (key) {
    case Key::Num0:
    case Key::Delete: press(kBtnClear); break;
    case Key::Left: MoveSelection(-1, 0); break;
    case Key::Right: MoveSelection(1, 0); break;
    // y grows upwards, with row 0 at the bottom of the grid.
    case Key::Up: MoveSelection(0, 1); break;
    case Key::Down: MoveSelection(0, -1); break;
    case Key::N: press(kBtnWrite); break;
    case Key::Z:
      if (stage::Director::instance().input().controlDown()) press(kBtnUndo);
      break;
    case Key::Y:
      if (stage::Director::instance().input().controlDown()) press(kBtnRedo);
      break;
    case Key::F: press(kBtnFlag); break;
    case Key::H: press(kBtnHint); break;
    case Key::Space:
    // Does not go through press, so it works whatever the state of the pause button; HandleBtn
    // makes its own tests.
    case Key::P: HandleBtn(kBtnPause); break;
    default: break;
  }
}

}  // namespace shudu
