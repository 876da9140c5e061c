#pragma once
// The daily task dialog over the 9x9 level list: one row per difficulty with its task levels (a
// tick on each solved one) and the row's button: go to the first unsolved task level, claim the
// reward once all are solved, or the claimed mark.
#include "stage/layer.h"

namespace stage {
class Button;
class Node;
class Widget;
}  // namespace stage

namespace shudu {

inline constexpr const char* g_pTaskLayer = "TaskLayer";

class CTaskLayer : public stage::Layer {
 public:
  static CTaskLayer* create(int mode, int difficulty);
  bool init(int mode, int difficulty);

  // The row button of a difficulty: go or claim.
  void HandleRow(int difficulty);
  // Removes the dialog.
  void Close();

  // "TaskRow_<d>" holds the row's level texts "TaskLevel_<k>", ticks "TaskDone_<k>", the button
  // "RowBtn" and, while the reward waits, "SpriteAni".
  static std::string RowName(int difficulty);
  static constexpr const char* kRewardName = "LingquAct";

  // How long the reward message stays.
  static constexpr float kRewardSeconds = 3.f;

 private:
  void BuildRow(int difficulty);
  void ShowReward(int hints);

  int mode_ = 2;
  int difficulty_ = 0;
  stage::Widget* root_ = nullptr;
};

}  // namespace shudu
