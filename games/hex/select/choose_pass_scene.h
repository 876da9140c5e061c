#pragma once
// The pass list of one difficulty: pages of 20 pass buttons (won, next, locked), the treasure
// boxes of every fourth pass, best times, and page swipes; a difficulty without passes (a level
// pack in use that brought none of it) shows a note instead of buttons.
#include "games/hex/common/list_scene.h"
#include "stage/layer.h"

namespace stage {
class Node;
class PagedGrid;
}  // namespace stage

class ChoosePassScene : public PjlbxListScene {
 public:
  static ChoosePassScene* create();
  bool init() override;

 protected:
  void goBack() override;
};

class ChoosePassLayer : public stage::Layer {
 public:
  static constexpr int kTagReturn = 0, kTagFirstPass = 10, kTagGetBox = 4;
  static constexpr const char* kNoPassesName = "pjlbx_pass_empty";
  static ChoosePassLayer* create();
  bool init() override;

  // Opens the box of a won box pass, or starts the pass.
  void choosePass(int tag);
  int currentPage() const;

 private:
  void build();
  void showNoPasses();
  stage::Node* makePassButton(int index);
  void showMinTime(stage::Node* button, int seconds);
  void showPopupGetBox(int reward);
  void touchGetBox();
  void tapped(stage::Node* item);

  int level_ = 0, passes_ = 0, unlocked_ = 0;
  int boxPass_ = 0;
  stage::PagedGrid* grid_ = nullptr;
};
