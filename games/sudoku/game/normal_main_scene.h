#pragma once
// The scene of a Sudoku board. It holds one game layer, owns the back key (closing a first-use
// explanation, otherwise back to the level list) and brings the game back paused when the app
// returns from the background after a second or more.
#include "games/sudoku/rules/level_file.h"
#include "games/sudoku/rules/save_data.h"
#include "shell/base_scene.h"

namespace shudu {

class CNormalMainLayer;

extern const char* const g_pMainSceneName;  // "MainSceneName"

class CNormalMainScene : public CBaseScene {
 public:
  // A numbered level: `g_iHurdleId` of the mode's chosen difficulty.
  static CNormalMainScene* create();
  // A new random puzzle (4x4 and 6x6 boards).
  static CNormalMainScene* create(const HurdleList& level, const HurdleList& answer);
  // A random puzzle being continued from its saved game.
  static CNormalMainScene* create(const ShuDuData_V1* save);

  bool init() override;
  bool init(const HurdleList& level, const HurdleList& answer);
  bool init(const ShuDuData_V1* save);

  void EnterBackGround() override;
  void EnterForeGround() override;
  void onBackKey() override;
  // 0.2 s later: a pause dialog whose every button resumes, unless a dialog or the guide is shown.
  void CreatePause();

  CNormalMainLayer* GameLayer() const;

 protected:
  // The layer of the board size (the variant scenes override these three).
  virtual CNormalMainLayer* MakeLayer();
  virtual CNormalMainLayer* MakeLayer(const HurdleList& level, const HurdleList& answer);
  virtual CNormalMainLayer* MakeLayer(const ShuDuData_V1* save);

 private:
  bool Attach(CNormalMainLayer* layer);
  void AddPauseNow();
};

}  // namespace shudu
