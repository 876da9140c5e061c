#pragma once
// The start menu: background, the app's name, one button per game (or, in the plain menu, one per Sudoku size),
// the row of service buttons (feedback, share, promotion) and the reward-video button.
#include "stage/layer.h"

class CStartLayer : public stage::Layer {
 public:
  static CStartLayer* create();
  bool init() override;

  // A game button was released (its code is its tag).
  void HandleItem(int code);
  // A service button was released: 11 feedback, 12 share.
  void HandleOtherItem(int code);

  // Codes of the game buttons.
  static constexpr int kSudoku = 150;
  static constexpr int kBlocks = 151;
  static constexpr int kArithmetic = 156;
  static constexpr int kSudoku4 = 160;
  static constexpr int kSudoku6 = 161;
  static constexpr int kSudoku9 = 162;
  static constexpr int kStarLink = 170;
  static constexpr int kHex = 171;
  static constexpr int kPlusOne = 172;
  // Codes of the service buttons.
  static constexpr int kFeedback = 11;
  static constexpr int kShare = 12;

  // Layout: the service row's height and its slots from the right; the video button.
  static constexpr float kServiceRowY = 1205.f;
  static constexpr float kServiceSlots[3] = {640.f, 520.f, 400.f};
  static constexpr float kVideoX = 102.f, kVideoY = 850.f;

 private:
  void addTitle();
  void addGameButtons();
  void addServiceRow();
};
