#pragma once
// The screen on which a Sudoku board is played: the 9x9 board here, the 4x4, 6x6, X and P boards
// in the derived layers. It builds the board from a numbered level, a saved game or a random
// puzzle, lays out the buttons, turns touches, button presses and keys into calls on the rules'
// board (games/sudoku/rules/board.h), draws the cells, saves the whole board after every change,
// runs the clock, pauses, shows the first-visit guide and plays the success sequence.
//
// The layer is named "Normal9LayerName"; dialogs find it by that name in the scene.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/file_rd.h"
#include "games/sudoku/board/didit_layout.h"
#include "games/sudoku/board/hms_layout.h"
#include "games/sudoku/rules/board.h"
#include "games/sudoku/rules/level_file.h"
#include "games/sudoku/rules/save_data.h"
#include "stage/input.h"
#include "stage/layer.h"
#include "stage/sprite.h"

namespace stage {
class Button;
class Label;
}  // namespace stage

namespace shudu {

extern const char* const g_pNormal9LayerName;  // "Normal9LayerName"
extern const char* const g_pGuideName;         // "GuideName"

// Tags of the game buttons.
enum GameButtonTag : int {
  kBtnUndo = 10,
  kBtnRedo = 11,
  kBtnFlag = 12,
  kBtnClear = 13,
  kBtnHint = 21,
  kBtnWrite = 29,
  kBtnSolvedBack = 100,
  kBtnSolvedReplay = 101,
  kBtnPause = 201,
};
// Explanation numbers of the tools (first-use explanations).
enum ToolTip : int { kTipUndo = 0, kTipRedo = 1, kTipFlag = 2, kTipClear = 3, kTipWrite = 4 };

// Codes the pause dialog passes back.
inline constexpr int kPauseContinue = 2;
inline constexpr int kPauseHelp = 21;

class CNormalMainLayer : public stage::Layer {
 public:
  // A numbered level (`g_iHurdleId`, the difficulty of the mode).
  static CNormalMainLayer* create();
  // A new random puzzle.
  static CNormalMainLayer* create(const HurdleList& level, const HurdleList& answer);
  // A random puzzle being continued.
  static CNormalMainLayer* create(const ShuDuData_V1* save);

  bool init() override;
  virtual bool init(const ShuDuData_V1* save);
  virtual bool init(const HurdleList& level, const HurdleList& answer);

  ~CNormalMainLayer() override;
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

  // --- what a player does ---------------------------------------------------------------------
  // A game button by tag (on release), with the first-use explanation when one is due.
  // explainTools: a tool's first use by touch explains it first; a key does what it says.
  void HandleBtn(int tag, bool explainTools = true);
  // A touch that began at the world point; false (not consumed) when it lies outside every cell.
  bool TouchBoardAt(stage::Vec2 world);
  // The desktop's keyboard play, on the same handlers.
  void PressKey(stage::Key key);

  // The pause dialog's answer: 2 resumes, 21 shows the guide (resumes for a mode without one).
  void PauseCb(int code);
  // Restarts the board (hints spent are not returned); the clock runs again from 0.
  void Replay();
  // Restarts a board that was solved before: rebuilds the panel, then as Replay.
  void Replay2();
  // Changes the hint count by delta and updates the label.
  void TishiCb(int delta);
  // The hint video's answer: 0 (watched) adds three hints.
  void WatchCb(int result);
  // The first-visit guide of the mode (from the pause dialog too); false when the mode has none.
  bool ShowGuide();

  // While set the clock does not run and success is not tested.
  void SetStopFlag(bool stopped) { stopped_ = stopped; }
  bool GetStopFlag() const { return stopped_; }

  // --- what the screen shows -------------------------------------------------------------------
  int Mode() const { return mode_; }
  int Difficulty() const { return difficulty_; }
  int Level() const { return level_; }
  int HurdleType() const { return hurdleType_; }
  int GetN() const { return n_; }
  const Board* GetBoard() const { return board_ ? &*board_ : nullptr; }
  CDiditLayout* CellAt(int x, int y) const;
  int WriteStatus() const { return writeStatus_; }
  float UsedTime() const { return usedTime_; }
  bool ShowsSolvedView() const { return solvedView_; }
  // The board was solved in this visit (the success sequence has started).
  bool IsSolved() const { return succeeded_; }
  // Writes a queued save now (before the app may be stopped in the background).
  void FlushSave();
  // The running game's FlushSave, for a route that leaves it: the screen left writes its state
  // before the next screen, built at once, reads it.
  static void FlushRunningSave();
  stage::Button* ButtonByTag(int tag) const;
  CHmsLayout* getHmsLayout() const { return clock_; }
  stage::Sprite* getSpriteRow() const { return rowBar_; }
  stage::Sprite* getSpriteCol() const { return colBar_; }
  stage::Node* getLayoutMenu() const { return menu_; }
  stage::Node* getLayoutItem() const { return topBar_; }

  // The running game layer, or null (the hint video's answer may come after the game ended).
  static CNormalMainLayer* Running();

  // --- the board size's own parts (overridden by the 4x4 and 6x6 layers) ------------------------
  // The mode this layer plays (0..4).
  virtual int LayerMode() const { return 2; }
  virtual bool IsSuccess() const;
  virtual std::string DataName() const;
  virtual std::string GetGridIconBy(int mode) const;
  // Lower-left corner of cell [x][y] in the grid picture.
  virtual stage::Vec2 CalcDigitPosBy(int x, int y) const;

 protected:
  // Common set-up (steps 1 to 4), then the path of the board.
  bool InitCommon();
  void FinishStart(bool touchable);
  virtual void InitGameBy();
  virtual CDiditLayout* CreateCell() const;
  virtual void CreateNumberBtn();
  virtual void CreateItemBtn() {}
  virtual void CreateRowColSprite();
  virtual void CreateTitleImgview();
  virtual void CreateGuanKaImgView();

  // Helpers the derived layers use to lay out their panels.
  // The 4x4 and 6x6 panel: the five tools (undo, redo, write, flag, clear) over the digits.
  void CreateSmallBoardPanel();
  stage::Button* AddPanelButton(int tag, const std::string& picture, stage::Vec2 centre);
  void AddTitle(const std::string& picture, float x);
  void AddLevelNumber();
  stage::Node* TopBar() const { return topBar_; }
  stage::Node* Menu() const { return menu_; }
  stage::Sprite* Grid() const { return grid_; }
  void SetBars(stage::Sprite* row, stage::Sprite* col);

  int mode_ = 2;
  int n_ = 9;
  int difficulty_ = 0;
  int level_ = 1;
  int hurdleType_ = 0;

 private:
  friend class CNormalMainLayerTestAccess;
  void BuildBackground();
  void BuildTopBar();
  void BuildHintButton();
  void BuildClock(int seconds);
  void BuildSolvedView();
  void ClearPanel();
  void RedrawCells();
  void RedrawCell(int x, int y);
  void AssociateBtn();
  void ShowBars(bool show);
  void Save();
  void OpenSaveFile();
  std::optional<std::string> ReadSave();
  void PlayCheck(const CompletedLines& lines);
  void PlayOnCell(int x, int y, const std::string& animation);
  void ShowCannotChange();
  void ApplyWriteStatusLook();
  void ResetBoardState();
  void RunWithTip(int tip, void (CNormalMainLayer::*action)(), bool explain);
  void DoUndo();
  void DoRedo();
  void DoFlag();
  void DoClear();
  void DoWriteSwitch();
  void PressDigit(int digit);
  void UseHint();
  void Tick(float dt);
  void OnSolved();
  void PlayAniOver();
  void GameSuccess();
  void EndGuide();
  void MoveSelection(int dx, int dy);
  bool DialogShown() const;

  std::optional<Board> board_;
  std::vector<CDiditLayout*> cells_;  // [x * n + y], children of the grid
  std::unique_ptr<CFileRD> saveFile_;
  std::string saveName_;
  stage::Sprite* grid_ = nullptr;
  stage::Sprite* rowBar_ = nullptr;
  stage::Sprite* colBar_ = nullptr;
  stage::Node* topBar_ = nullptr;
  stage::Node* menu_ = nullptr;
  stage::Button* hintButton_ = nullptr;
  stage::Label* hintLabel_ = nullptr;
  stage::Sprite* tipSprite_ = nullptr;
  CHmsLayout* clock_ = nullptr;
  std::vector<stage::Button*> buttons_;
  int writeStatus_ = 0;
  bool stopped_ = false;
  bool touchable_ = false;
  bool solvedView_ = false;
  bool succeeded_ = false;
  int usedSeconds_ = 0;
  int bestSeconds_ = 0;
  bool allLevelsDone_ = false;
  float usedTime_ = 0;
  int shownSeconds_ = -1;
};

}  // namespace shudu
