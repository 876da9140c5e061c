#pragma once
// The layer of the Sudoku level list. It shows, for the chosen mode, either the difficulty
// buttons (9x9, X and P) or the kind buttons (4x4 and 6x6: standard levels or a random puzzle),
// then the pages of numbered levels with their dots, or the random puzzle area. On the 9x9 list
// it also draws the daily tasks, shows the reward box and the task button.
#include <set>
#include <string>

#include "games/sudoku/rules/level_file.h"
#include "stage/layer.h"

namespace stage {
class Button;
class Node;
class PageView;
class Sprite;
}  // namespace stage

namespace shudu {

class CSelectHurdleLayer : public stage::Layer {
 public:
  static CSelectHurdleLayer* create();
  bool init() override;
  ~CSelectHurdleLayer() override;

  // --- what a player does ---------------------------------------------------------------------
  // The back button: the start menu, through a fade.
  void GoBack();
  // A difficulty button (9x9, X and P boards).
  void HandleDifficulty(int difficulty);
  // A kind button (4x4 and 6x6 boards): 0 standard levels, 1 the random puzzle.
  void HandleKind(int kind);
  // A level button: a playable level opens its board, a locked one may ask for a rating.
  void HandleLevel(int level);
  // The random puzzle area: 0 a new puzzle (asking first over a saved game), 1 start or continue.
  void HandleRandom(int tag);
  // Throws the saved random game away and shows a new puzzle.
  void RefreshRandom();
  // The task button: the task dialog over the list.
  void OpenTasks();

  // Selects the difficulty, makes the level the current one and shows its page.
  void JumpToPage(int level, int difficulty);
  // The reward box: shown while a difficulty has all its tasks done and its reward unclaimed.
  void UpdateTaskBox();

  // --- what the list shows --------------------------------------------------------------------
  int Mode() const { return mode_; }
  int Difficulty() const { return difficulty_; }
  int CurrentLevel() const { return curLevel_; }
  int OpenCount() const { return openCount_; }
  int TotalCount() const { return total_; }
  // The page shown (0-based); -1 while no pages are shown.
  int ShownPage() const;
  stage::PageView* Pages() const { return pageView_; }
  bool ShowsRandomArea() const { return randomArea_ != nullptr; }
  bool HasSavedRandomGame() const { return hasSavedRandom_; }
  // The generated puzzle waiting in the random area (empty while a saved game is offered).
  const HurdleList& RandomLevel() const { return randLevel_; }

  // The page last shown for a mode and difficulty in this process (0 at first).
  static int RememberedPage(int mode, int difficulty);
  static void RememberPage(int mode, int difficulty, int page);
  // Forgets every remembered page (tests).
  static void ForgetPages();

  // Node names of the list.
  static constexpr const char* kPagesName = "LevelPages";
  static constexpr const char* kRandomAreaName = "RandomArea";
  static constexpr const char* kRandomGridName = "RandomGrid";
  static constexpr const char* kTaskButtonName = "TaskBtn";
  static constexpr const char* kTaskBoxName = "BoxAniName";
  static constexpr const char* kLightDotName = "LightDot";
  static constexpr const char* kDarkDotName = "DarkDot";
  // "Level_<n>", "Difficulty_<d>", "Kind_<k>", "DarkDot_<page>".
  static std::string LevelButtonName(int level);

 private:
  void BuildBackground();
  void BuildTopBar();
  void BuildChoiceButtons();
  void LightChoice(int chosen);
  void UpdateTitle();
  void ReadProgress();
  void RunOpeningPrompts();

  // Pages.
  void ResetPageView(int page, int openCount);
  void RemovePages(bool fadeOldPage);
  void FillPagesAround(int page);
  void FillPage(int page);
  stage::Node* MakeLevelButton(int level, int shownOpenCount);
  void BuildDots(int pageCount);
  void MoveLightDot(int page);
  void PageTurned(int page);

  // The random puzzle area.
  void CreateRandomGrid();
  void RemoveRandomArea();
  void StartRandom();
  void FreeRandomCells();

  // The daily tasks.
  void BuildTasks();

  int mode_ = 2;
  int difficulty_ = 0;
  int curLevel_ = 0;
  int openCount_ = 1;
  int total_ = 0;
  stage::PageView* pageView_ = nullptr;
  std::set<int> filledPages_;
  stage::Node* dots_ = nullptr;
  stage::Node* randomArea_ = nullptr;
  stage::Sprite* title_ = nullptr;
  HurdleList randLevel_;
  HurdleList randAnswer_;
  bool hasSavedRandom_ = false;
};

}  // namespace shudu
