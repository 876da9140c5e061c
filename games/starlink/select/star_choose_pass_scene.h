#pragma once
// The passes of one star link difficulty: pages of 30 buttons (won, next, locked), the pass
// played last, page swipes and the help button that replays the tutorial; a difficulty without
// passes (a pack that holds none of its size) shows a note instead of buttons.
#include "shell/base_scene.h"
#include "stage/layer.h"

namespace stage {
class Node;
class PagedGrid;
}  // namespace stage

class StarLinkChoosePassScene : public CBaseScene {
 public:
  static StarLinkChoosePassScene* create();
  bool init() override;
  void onBackKey() override;
};

class StarLinkChoosePassLayer : public stage::Layer {
 public:
  static constexpr int kTagReturn = 0, kTagHelp = 1, kTagFirstPass = 10;
  static constexpr const char* kNoPassesName = "star_pass_empty";
  static StarLinkChoosePassLayer* create();
  bool init() override;

  int currentPage() const;
  // Starts pass `pass` (from 0) as its button would; false when its map cannot be played.
  bool choosePass(int pass);

 private:
  void showNoPasses();
  stage::Node* makePassButton(int pass);
  void tapped(stage::Node* item);

  int level_ = 0, passes_ = 0, unlocked_ = 0;
  stage::PagedGrid* grid_ = nullptr;
};
