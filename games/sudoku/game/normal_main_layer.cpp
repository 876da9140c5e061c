// The game layer's set-up: the screen's parts, the three ways a board starts, the number panel,
// the solved view, and drawing the board's cells.
#include "games/sudoku/game/normal_main_layer.h"

#include <memory>

#include "framework/file_rd.h"
#include "framework/stat_counters.h"
#include "games/sudoku/board/board_geometry.h"
#include "games/sudoku/game/sudoku_animations.h"
#include "games/sudoku/rules/game_options.h"
#include "games/sudoku/rules/game_setup.h"
#include "games/sudoku/rules/hints.h"
#include "games/sudoku/rules/level_solved.h"
#include "games/sudoku/rules/play_times.h"
#include "games/sudoku/rules/sudoku_globals.h"
#include "games/sudoku/rules/sudoku_keys.h"
#include "games/sudoku/rules/sudoku_modes.h"
#include "games/sudoku/rules/sudoku_services.h"
#include "games/sudoku/rules/user_default_cfg.h"
#include "platform/zorvane_ad.h"
#include "stage/char_map_label.h"
#include "stage/label.h"
#include "stage/ref.h"
#include "stage/ui/button.h"
#include "util/log.h"

namespace shudu {

// The dialogs find the game layer in their scene by this name, so the text must match what they
// look up.
const char* const g_pNormal9LayerName = "Normal9LayerName";
const char* const g_pGuideName = "GuideName";

namespace {

constexpr const char* kTag = "SudokuGame";

// Layout of the screen (design units).
constexpr float kCentreX = 360;
constexpr float kGridY = 730;
constexpr float kPanelY = 135;
constexpr float kTopBarHeight = 103;
constexpr float kInfoRowY = 1127;  // between the grid and the top bar
constexpr float kButtonSize = 86;
constexpr float kButtonGapX = 10;
constexpr float kButtonGapY = 21;
constexpr int kGridFrameZ = 1;
constexpr int kGridZ = 2;
constexpr int kBarZ = 0;
constexpr int kCellZ = 1;

// The digit is part of the file name: 5 with the look kLight gives "Main/Btn_Light5.png".
std::string DigitButtonPicture(int digit, DigitButtonLook look) {
  const char* stem = look == DigitButtonLook::kSelected ? "Main/Btn_Selected"
                     : look == DigitButtonLook::kLight  ? "Main/Btn_Light"
                                                        : "Main/Btn_Init";
  return stem + std::to_string(digit) + ".png";
}

std::string ButtonName(int tag) { return "btn_" + std::to_string(tag); }

// Shifts the panel, the grid with its frame, and the tip picture by the same amount, so they keep
// their distances. The top bar and the info row are placed without it.
float BannerOffset() { return float(ZorvaneAd::getAdBannerOffset("ShuDuAdOffset")); }

}  // namespace

// ---- creation ---------------------------------------------------------------------------------

CNormalMainLayer* CNormalMainLayer::create() { return stage::makeAutoreleased<CNormalMainLayer>(); }

CNormalMainLayer* CNormalMainLayer::create(const HurdleList& level, const HurdleList& answer) {
  return stage::makeAutoreleased<CNormalMainLayer>(level, answer);
}

CNormalMainLayer* CNormalMainLayer::create(const ShuDuData_V1* save) {
  return stage::makeAutoreleased<CNormalMainLayer>(save);
}

// The part shared by the three init overloads. It runs before the hurdle type, difficulty and
// level are set, so whatever depends on those (title, level number, save file name) has to wait
// until it returns.
bool CNormalMainLayer::InitCommon() {
  if (!Layer::init()) return false;
  setName(g_pNormal9LayerName);
  // The mode comes first because the board size and the grid picture are derived from it.
  mode_ = LayerMode();
  n_ = BoardSizeOf(mode_);
  stopped_ = false;
  usedTime_ = 0;
  BuildBackground();
  BuildTopBar();
  // The panel: number buttons are added once the board exists.
  auto* frame = stage::Sprite::create("Main/Frame.png");
  frame->setPosition(kCentreX, kPanelY + BannerOffset());
  frame->setName("menu");
  addChild(frame, 1);
  menu_ = frame;
  tipSprite_ = stage::Sprite::create("Tip/Tip_Bukegaixie.png");
  tipSprite_->setPosition(kCentreX, kGridY + BannerOffset());
  tipSprite_->setName("TipSprite");
  tipSprite_->setVisible(false);
  addChild(tipSprite_, 50);
  // The grid of the mode with its frame behind.
  auto* gridFrame = stage::Sprite::create("Main/Grid9Frame.png");
  gridFrame->setPosition(kCentreX, kGridY + BannerOffset());
  addChild(gridFrame, kGridFrameZ);
  grid_ = stage::Sprite::create(GetGridIconBy(mode_));
  grid_->setPosition(kCentreX, kGridY + BannerOffset());
  grid_->setName("grid");
  addChild(grid_, kGridZ);
  // Needs grid_, since SetBars adds the two bars as its children.
  CreateRowColSprite();
  LoadGameAnimations();
  scheduleUpdate();

  auto* touches = stage::listenTouches(this, true);
  // FinishStart sets touchable_ as its last step and BuildSolvedView clears it, so a half-built or
  // solved board takes no touches.
  touches->onBegan = [this](const stage::Touch& t) {
    return touchable_ && board_ && TouchBoardAt(t.location);
  };
  auto* keys = stage::listenKeys(this);
  keys->onPressed = [this](stage::Key k) { PressKey(k); };
  // The arrows move the board's cell and Space pauses; the screen's focus gets the rest.
  keys->setSwallowIf([this](stage::Key k) {
    using stage::Key;
    // While a dialog is shown, the game is stopped or no board was loaded, these keys are not
    // swallowed and stay available to the screen's focus.
    const bool mine = k == Key::Left || k == Key::Right || k == Key::Up || k == Key::Down || k == Key::Space;
    return mine && board_ && touchable_ && !stopped_ && !DialogShown();
  });
  return true;
}

// Starts a numbered level: the difficulty comes from the user's settings for this mode and the
// level from g_iHurdleId. Both must be set before the title, the level number and OpenSaveFile,
// which read them.
bool CNormalMainLayer::init() {
  if (!InitCommon()) return false;
  hurdleType_ = kNumberedLevel;
  g_iHurdleType = kNumberedLevel;
  difficulty_ = CUserDefaultCfg::GetInstance()->GetLevelByMode(mode_);
  level_ = g_iHurdleId;
  CreateTitleImgview();
  CreateGuanKaImgView();
  OpenSaveFile();
  Stat_GameStartTimes(saveName_.c_str());
  const std::optional<std::string> saved = ReadSave();
  GameStart start = StartNumberedLevel(
      *Services().levels, ProcessTimeStores(),
      saved ? std::optional<std::string_view>(*saved) : std::nullopt, mode_, difficulty_, level_);
  board_ = std::move(start.board);
  if (!board_) {
    TLOGW(kTag, "level %d of mode %d difficulty %d cannot be read", level_, mode_, difficulty_);
    // Still reports success, but board_ stays null and no cells, panel or clock are built. Code
    // that uses the board has to check it first.
    return true;
  }
  InitGameBy();
  // A level solved before starts with the clock at 0 and goes to Replay2; the stored running time
  // is taken over just for an unsolved one, below.
  if (start.solvedBefore) {
    BuildClock(0);
    Replay2();
    return true;
  }
  usedTime_ = float(start.usedSeconds);
  FinishStart(true);
  return true;
}

// Starts a newly generated puzzle. No earlier save is read, and usedTime_ keeps the 0 set by
// InitCommon.
bool CNormalMainLayer::init(const HurdleList& level, const HurdleList& answer) {
  if (!InitCommon()) return false;
  hurdleType_ = kRandomPuzzle;
  g_iHurdleType = kRandomPuzzle;
  difficulty_ = kRandomDifficulty;
  level_ = kRandomLevel;
  CreateTitleImgview();
  CreateGuanKaImgView();
  OpenSaveFile();
  std::string answerPayload;
  GameStart start = StartNewRandomPuzzle(mode_, level, answer, answerPayload);
  board_ = std::move(start.board);
  if (!board_) {
    TLOGW(kTag, "the random puzzle does not fit the board of mode %d", mode_);
    return true;
  }
  // The answer goes into a file of its own, where the overload that continues a saved puzzle reads
  // it back. A failed write is logged and the game starts all the same.
  CFileRD answerFile(RandomAnswerFileName(mode_));
  if (!answerFile.Write(answerPayload.data(), int(answerPayload.size())))
    TLOGW(kTag, "the answer of the random puzzle could not be stored");
  InitGameBy();
  FinishStart(true);
  return true;
}

// Continues a saved random puzzle. A null save leaves a layer without a board, as an unreadable
// one does, and both return true.
bool CNormalMainLayer::init(const ShuDuData_V1* save) {
  if (!InitCommon()) return false;
  hurdleType_ = kRandomPuzzle;
  g_iHurdleType = kRandomPuzzle;
  difficulty_ = kRandomDifficulty;
  level_ = kRandomLevel;
  CreateTitleImgview();
  CreateGuanKaImgView();
  std::string answerPayload;
  CFileRD answerFile(RandomAnswerFileName(mode_));
  const bool hasAnswer = answerFile.Read(answerPayload);
  OpenSaveFile();
  if (!save) return true;
  // ContinueRandomPuzzle works on the encoded form, so the decoded save is encoded again. A
  // missing answer file is passed on as nullopt.
  GameStart start = ContinueRandomPuzzle(
      mode_, EncodeShuDuData(*save),
      hasAnswer ? std::optional<std::string_view>(answerPayload) : std::nullopt);
  board_ = std::move(start.board);
  if (!board_) {
    TLOGW(kTag, "the saved random puzzle of mode %d cannot be read", mode_);
    return true;
  }
  InitGameBy();
  if (start.solvedBefore) {
    BuildSolvedView();
    return true;
  }
  // The elapsed time is kept in the time stores under mode, difficulty and level, and is read from
  // there rather than from the save struct.
  usedTime_ = float(ReadRunningTime(ProcessTimeStores(), mode_, difficulty_, level_));
  FinishStart(true);
  return true;
}

// The last step of a start, run once the board and its cells exist. The buttons must be built
// before AssociateBtn, which finds them by tag to set their pictures. shownSeconds_ gets the same
// whole seconds as the clock, so the two agree from the beginning.
void CNormalMainLayer::FinishStart(bool touchable) {
  CreateNumberBtn();
  CreateItemBtn();
  BuildHintButton();
  BuildClock(int(usedTime_));
  shownSeconds_ = int(usedTime_);
  AssociateBtn();
  touchable_ = touchable;
}

// DataName is virtual, so a board class can choose its own file. The name is worked out once here;
// if mode, difficulty, level or hurdle type changes, this must run again before the next save.
void CNormalMainLayer::OpenSaveFile() {
  saveName_ = DataName();
  saveFile_ = std::make_unique<CFileRD>(saveName_);
}

// An unopened file and a failed read both give nullopt, which the numbered start treats as having
// no saved game.
std::optional<std::string> CNormalMainLayer::ReadSave() {
  std::string payload;
  if (!saveFile_ || !saveFile_->Read(payload)) return std::nullopt;
  return payload;
}

// Without a board nothing is written, so a level that could not be loaded leaves its save file as
// it was.
void CNormalMainLayer::Save() {
  if (!board_ || !saveFile_) return;
  const std::string payload = SavePayloadOf(*board_);
  saveFile_->Write_v2(payload.data(), int(payload.size()));
}

void CNormalMainLayer::FlushSave() {
  if (saveFile_) saveFile_->Flush();
}

// For callers that hold no layer pointer; it does nothing when Running gives null.
void CNormalMainLayer::FlushRunningSave() {
  if (CNormalMainLayer* game = Running()) game->FlushSave();
}

// ---- the parts of the screen --------------------------------------------------------------------

void CNormalMainLayer::BuildBackground() {
  auto* bg = stage::Sprite::create("Main/Bg.png");
  bg->setPosition(kCentreX, stage::kDesignHeight / 2);
  addChild(bg, -10);
}

// The pause button is a child of the bar and is not listed in buttons_. ClearPanel therefore
// leaves it in place, and ButtonByTag finds it through topBar_.
void CNormalMainLayer::BuildTopBar() {
  auto* bar = stage::Sprite::create("Main/TopBar.png");
  bar->setAnchor(0.5f, 1);
  bar->setPosition(kCentreX, stage::kDesignHeight);
  bar->setName("topbar");
  addChild(bar, 5);
  topBar_ = bar;
  auto* pause = stage::Button::create("Main/Pause.png");
  pause->setAnchor(0, 0.5f);
  pause->setPosition(22, kTopBarHeight / 2);
  pause->setTag(kBtnPause);
  pause->setName(ButtonName(kBtnPause));
  pause->setOnClick([this](stage::Widget*) { HandleBtn(kBtnPause); });
  bar->addChild(pause);
}

void CNormalMainLayer::AddTitle(const std::string& picture, float x) {
  auto* title = stage::Sprite::create(picture);
  title->setPosition(x, kTopBarHeight / 2);
  title->setName("title");
  topBar_->addChild(title);
}

void CNormalMainLayer::CreateTitleImgview() {
  static const char* const kTitles[] = {"Main/TitleRumen.png", "Main/TitleZhong.png",
                                        "Main/TitleDashi.png"};
  // A difficulty outside 0..2 falls back to the first picture instead of indexing past the array:
  // 3 gives TitleRumen.
  AddTitle(kTitles[difficulty_ >= 0 && difficulty_ <= 2 ? difficulty_ : 0], 300);
}

void CNormalMainLayer::AddLevelNumber() {
  auto* guanKa = stage::Sprite::create("Main/GuanKa.png");
  guanKa->setPosition(594, kTopBarHeight / 2);
  guanKa->setName("guanka");
  topBar_->addChild(guanKa);
  auto* number = stage::CharMapLabel::create(std::to_string(level_), "Main/GuanKaNumbers.png", 17,
                                             26, '0');
  // Anchored at its left edge, the number grows to the right: with glyphs 17 wide, level 120 spans
  // 625 to 676.
  number->setAnchor(0, 0.5f);
  number->setPosition(625, kTopBarHeight / 2);
  number->setName("level_number");
  topBar_->addChild(number);
}

void CNormalMainLayer::CreateGuanKaImgView() { AddLevelNumber(); }

// A random puzzle's file depends on the mode alone, so a new puzzle of that mode shares the file
// of the previous one. Numbered levels have one name for each mode, difficulty and level.
std::string CNormalMainLayer::DataName() const {
  if (hurdleType_ == kRandomPuzzle) return RandomSaveFileName(mode_);
  return SaveFileName(mode_, difficulty_, level_);
}

std::string CNormalMainLayer::GetGridIconBy(int mode) const { return GridPictureOf(mode); }

stage::Vec2 CNormalMainLayer::CalcDigitPosBy(int x, int y) const { return CellOriginOf(n_, x, y); }

// Takes over the two bars for the selected cell's row and column. They start hidden and lie at a
// lower z-order than the cells, so the digits are drawn over them.
void CNormalMainLayer::SetBars(stage::Sprite* row, stage::Sprite* col) {
  rowBar_ = row;
  colBar_ = col;
  for (stage::Sprite* bar : {row, col}) {
    bar->setVisible(false);
    grid_->addChild(bar, kBarZ);
  }
  row->setName("row_bar");
  col->setName("col_bar");
}

void CNormalMainLayer::CreateRowColSprite() {
  SetBars(stage::Sprite::create("Main/g9/row.png"), stage::Sprite::create("Main/g9/col.png"));
}

CDiditLayout* CNormalMainLayer::CreateCell() const { return CDiditLayout::create(); }

// Creates the cell widgets for a loaded board. They are stored by x * n_ + y, so on a 6x6 board
// cell (2, 3) sits at index 15; CellAt relies on the same formula.
void CNormalMainLayer::InitGameBy() {
  cells_.assign(size_t(n_ * n_), nullptr);
  for (int x = 0; x < n_; ++x) {
    for (int y = 0; y < n_; ++y) {
      CDiditLayout* cell = CreateCell();
      cell->SetPos(x, y);
      cell->setPosition(CalcDigitPosBy(x, y));
      grid_->addChild(cell, kCellZ);
      cells_[size_t(x * n_ + y)] = cell;
    }
  }
  RedrawCells();
}

CDiditLayout* CNormalMainLayer::CellAt(int x, int y) const {
  // Both coordinates are checked, not just the index: on a 9x9 board (0, 9) would give index 9,
  // which belongs to cell (1, 0). Before InitGameBy has filled cells_, the result is null.
  if (x < 0 || y < 0 || x >= n_ || y >= n_ || cells_.empty()) return nullptr;
  return cells_[size_t(x * n_ + y)];
}

void CNormalMainLayer::RedrawCell(int x, int y) {
  // Reads board_ unchecked; the inits create cells only after checking that a board was loaded,
  // and without cells CellAt returns null.
  if (CDiditLayout* cell = CellAt(x, y)) cell->Show(board_->at(x, y));
}

void CNormalMainLayer::RedrawCells() {
  if (!board_) return;
  for (int x = 0; x < n_; ++x)
    for (int y = 0; y < n_; ++y) RedrawCell(x, y);
}

// ---- the panel ------------------------------------------------------------------------------------

stage::Button* CNormalMainLayer::AddPanelButton(int tag, const std::string& picture,
                                                stage::Vec2 centre) {
  auto* button = stage::Button::create(picture);
  button->setPosition(centre);
  button->setTag(tag);
  button->setName(ButtonName(tag));
  // The tag is captured by value because the click comes long after this call has returned.
  button->setOnClick([this, tag](stage::Widget*) { HandleBtn(tag); });
  menu_->addChild(button);
  // buttons_ is what ButtonByTag searches and ClearPanel empties, so a panel button must be listed
  // here as well as added to menu_.
  buttons_.push_back(button);
  return button;
}

// Emptying the list keeps ButtonByTag from returning removed buttons. The second removal takes the
// children that are not buttons, such as the caption and best time of the solved view.
void CNormalMainLayer::ClearPanel() {
  for (stage::Button* b : buttons_) b->removeFromParent();
  buttons_.clear();
  menu_->removeAllChildren();
}

void CNormalMainLayer::CreateNumberBtn() {
  // Two rows of seven: the five tools and the digits 1 and 2 above, the digits 3 to 9 below.
  static const int kOrder[] = {kBtnUndo, kBtnRedo, kBtnWrite, kBtnClear, kBtnFlag, 1, 2,
                               3,        4,        5,         6,         7,        8, 9};
  const stage::Size panel = menu_->size();
  // A row is 7 * 86 + 6 * 10 = 662 wide and is centred in the panel; left is the centre of its
  // first button. The row centres lie 107 apart, 53.5 above and below the panel's middle.
  const float rowWidth = 7 * kButtonSize + 6 * kButtonGapX;
  const float left = (panel.width - rowWidth) / 2 + kButtonSize / 2;
  const float topY = panel.height / 2 + (kButtonSize + kButtonGapY) / 2;
  for (int i = 0; i < 14; ++i) {
    const int tag = kOrder[i];
    // i % 7 is the column and i / 7 the row: the digit 5 has i = 9, so it stands in the third
    // column of the lower row, at left + 192 and topY - 107.
    const stage::Vec2 centre(left + float(i % 7) * (kButtonSize + kButtonGapX),
                             topY - float(i / 7) * (kButtonSize + kButtonGapY));
    std::string picture;
    switch (tag) {
      case kBtnUndo: picture = "Main/LastStep.png"; break;
      case kBtnRedo: picture = "Main/NextStep.png"; break;
      case kBtnWrite: picture = "Main/Write_No.png"; break;
      case kBtnClear: picture = "Main/Clear.png"; break;
      case kBtnFlag: picture = "Main/Tag.png"; break;
      default: picture = DigitButtonPicture(tag, DigitButtonLook::kInit); break;
    }
    AddPanelButton(tag, picture, centre);
  }
  // Set after the loop because ApplyWriteStatusLook needs the write button to exist already.
  writeStatus_ = InitialWriteStatus(mode_, *Services().config);
  ApplyWriteStatusLook();
}

// The panel for boards with fewer digits: five tools above and the digits 1 to n_ below, each row
// centred on its own.
void CNormalMainLayer::CreateSmallBoardPanel() {
  static const int kTools[] = {kBtnUndo, kBtnRedo, kBtnWrite, kBtnFlag, kBtnClear};
  static const char* const kToolPictures[] = {"Main/LastStep.png", "Main/NextStep.png",
                                              "Main/Write_No.png", "Main/Tag.png",
                                              "Main/Clear.png"};
  const stage::Size panel = menu_->size();
  const float step = kButtonSize + kButtonGapX;
  const float topY = panel.height / 2 + (kButtonSize + kButtonGapY) / 2;
  const float bottomY = topY - (kButtonSize + kButtonGapY);
  // Gives the centre of a row's first button for a step of 96. Five tools start 192 left of the
  // middle; four digits start 144 left of it and end 144 right of it.
  auto rowLeft = [&](int count) { return panel.width / 2 - float(count - 1) * step / 2; };
  for (int i = 0; i < 5; ++i)
    AddPanelButton(kTools[i], kToolPictures[i], stage::Vec2(rowLeft(5) + float(i) * step, topY));
  for (int d = 1; d <= n_; ++d)
    AddPanelButton(d, DigitButtonPicture(d, DigitButtonLook::kInit),
                   stage::Vec2(rowLeft(n_) + float(d - 1) * step, bottomY));
  // Unlike the 9x9 boards, the small boards keep the stored write status.
  writeStatus_ = InitialWriteStatus(mode_, *Services().config);
  ApplyWriteStatusLook();
}

// Does nothing while the panel has no write button, as in the solved view.
void CNormalMainLayer::ApplyWriteStatusLook() {
  if (stage::Button* write = ButtonByTag(kBtnWrite))
    write->setNormalPicture(writeStatus_ == kWriteNotes ? "Main/Write_Yes.png"
                                                        : "Main/Write_No.png");
}

// The hint button hangs on the layer itself, so it is answered first and is null until
// BuildHintButton has run. Other tags are looked up in the panel and then in the top bar; null
// means no such button, and callers check for it.
stage::Button* CNormalMainLayer::ButtonByTag(int tag) const {
  if (tag == kBtnHint) return hintButton_;
  for (stage::Button* b : buttons_)
    if (b->tag() == tag) return b;
  if (topBar_)
    if (auto* b = dynamic_cast<stage::Button*>(topBar_->childByTag(tag))) return b;
  return nullptr;
}

void CNormalMainLayer::BuildHintButton() {
  // ClearPanel does not remove this button, so a repeated start keeps it instead of adding a
  // second one. The label and the watch button are not built again either.
  if (hintButton_) return;
  hintButton_ = stage::Button::create("Main/Tishi_Dark.png");
  hintButton_->setPosition(650, kInfoRowY);
  hintButton_->setTag(kBtnHint);
  hintButton_->setName(ButtonName(kBtnHint));
  hintButton_->setOnClick([this](stage::Widget*) { HandleBtn(kBtnHint); });
  addChild(hintButton_, 6);
  hintLabel_ = stage::Label::create(HintLabelText(GetHintCount(*Services().keyValues)), 26);
  hintLabel_->setAnchor(0.5f, 0.5f);
  // Puts the count's centre 8 units in from the button's top right corner, like a badge.
  hintLabel_->setPosition(hintButton_->size().width - 8, hintButton_->size().height - 8);
  hintLabel_->setTextColor(stage::Color4B(255, 255, 255, 255));
  hintLabel_->setOutline(stage::Color4B(200, 60, 50, 255), 3);
  hintLabel_->setName("txt");
  hintButton_->addChild(hintLabel_, 1);
  ZorvaneAd::createVideoPalyBtn(this, "Main/watch.png", stage::Vec2(560, kInfoRowY), 6, 0,
                                [this](int result) { WatchCb(result); });
}

// Builds the icon and the clock on the first call and afterwards just sets the time, so it can be
// called at a start and again for the solved view.
void CNormalMainLayer::BuildClock(int seconds) {
  if (!clock_) {
    auto* icon = stage::Sprite::create("Main/Tick2.png");
    icon->setPosition(60, kInfoRowY);
    icon->setName("clock_icon");
    addChild(icon, 6);
    clock_ = CHmsLayout::create(seconds, "Main/TickNumbers.png", 19, 29, "Main/TickColon.png");
    clock_->setAnchor(0, 0.5f);
    clock_->setPosition(88, kInfoRowY);
    clock_->setName("clock");
    addChild(clock_, 6);
  }
  clock_->SetUseTm(seconds);
}

// Turns the panel into the view of a solved puzzle. Touches and the running game are switched off
// first, then the number panel is cleared to make room for the best time and two buttons.
void CNormalMainLayer::BuildSolvedView() {
  solvedView_ = true;
  touchable_ = false;
  stopped_ = true;
  ClearPanel();
  const int best = ReadBestTime(ProcessTimeStores(), mode_, difficulty_, level_);
  const stage::Size panel = menu_->size();
  auto* caption = stage::Sprite::create("Main/BestUseTm.png");
  caption->setAnchor(1, 0.5f);
  // The caption ends 20 right of the middle and the clock begins at 36, which leaves a gap of 16
  // whatever their widths.
  caption->setPosition(panel.width / 2 + 20, panel.height * 0.72f);
  caption->setName("best_caption");
  menu_->addChild(caption);
  auto* bestClock = CHmsLayout::create(best, "Main/TickNumbers.png", 19, 29, "Main/TickColon.png");
  bestClock->setAnchor(0, 0.5f);
  bestClock->setPosition(panel.width / 2 + 36, panel.height * 0.72f);
  bestClock->setName("best_clock");
  menu_->addChild(bestClock);
  // Going through AddPanelButton lists both buttons in buttons_, so their clicks reach HandleBtn
  // and the next ClearPanel removes them.
  AddPanelButton(kBtnSolvedBack, "Main/SuccBack.png",
                 stage::Vec2(panel.width / 2 - 130, panel.height * 0.3f));
  AddPanelButton(kBtnSolvedReplay, "Main/SuccReplay.png",
                 stage::Vec2(panel.width / 2 + 130, panel.height * 0.3f));
  // The clock in the info row shows the best time too, in place of the running one.
  BuildClock(best);
}

// Brings the buttons in line with the board's present state. Buttons that are not on the panel are
// skipped.
void CNormalMainLayer::AssociateBtn() {
  if (!board_) return;
  const auto looks = board_->DigitButtons();
  // looks is indexed by the digit itself, so the loop starts at 1 and entry 0 is not used; on a
  // 4x4 board it ends at 4.
  for (int d = 1; d <= n_; ++d)
    if (stage::Button* b = ButtonByTag(d)) b->setNormalPicture(DigitButtonPicture(d, looks[size_t(d)]));
  const bool tools = board_->ToolsEnabled();
  struct Tool {
    int tag;
    const char* on;
    const char* off;
  };
  static const Tool kTools[] = {{kBtnHint, "Main/Tishi_Light.png", "Main/Tishi_Dark.png"},
                                {kBtnFlag, "Main/Tag.png", "Main/Tag_Dark.png"},
                                {kBtnClear, "Main/Clear.png", "Main/Clear_Dark.png"}};
  for (const Tool& t : kTools) {
    if (stage::Button* b = ButtonByTag(t.tag)) {
      b->setNormalPicture(tools ? t.on : t.off);
      // The tools get the dark picture and are disabled together, so a dark one does not react.
      // Undo, redo and write are not in this table and keep their state.
      b->setEnabled(tools);
    }
  }
}

// Shows the bars through the selected cell. Without a board, a selection or both bars, a call with
// true hides them just as false does.
void CNormalMainLayer::ShowBars(bool show) {
  const auto sel = board_ ? board_->selected() : std::nullopt;
  if (!show || !sel || !rowBar_ || !colBar_) {
    if (rowBar_) rowBar_->setVisible(false);
    if (colBar_) colBar_->setVisible(false);
    return;
  }
  const stage::Size cell = CellSizeOf(n_);
  const stage::Vec2 origin = CalcDigitPosBy(sel->x, sel->y);
  const stage::Size grid = grid_->size();
  // Each bar stays centred along its own length and moves on the other axis alone. Half a cell is
  // added because the origin is the cell's corner: an origin y of 120 and a cell height of 60
  // would put the row bar at 150.
  rowBar_->setPosition(grid.width / 2, origin.y + cell.height / 2);
  colBar_->setPosition(origin.x + cell.width / 2, grid.height / 2);
  rowBar_->setVisible(true);
  colBar_->setVisible(true);
}

}  // namespace shudu
