#pragma once
// The pass list of one difficulty: pages of 20 pass buttons (won, next, locked), the treasure
// boxes of every fourth pass, best times, and page swipes.
#include <vector>

#include "games/hex/common/list_scene.h"
#include "stage/layer.h"

namespace stage {
class Button;
struct Touch;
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
  static ChoosePassLayer* create();
  bool init() override;

  // Opens the box of a won box pass, or starts the pass.
  void choosePass(int tag);
  int currentPage() const { return page_; }

 private:
  void build();
  void addPassButton(stage::Node* page, int index);
  void showMinTime(stage::Node* button, int seconds);
  void showPopupGetBox(int reward);
  void touchGetBox();
  void placePages();
  void slideToPage();
  bool touchBegan(const stage::Touch& t);
  void touchMoved(const stage::Touch& t);
  void touchEnded(const stage::Touch& t);
  stage::Button* passButtonAt(float x, float y) const;

  int level_ = 0, passes_ = 0, pages_ = 0, page_ = 0, unlocked_ = 0;
  int boxPass_ = 0;
  std::vector<stage::Node*> pageNodes_;
  float startX_ = 0, firstMoveX_ = 0, firstMoveY_ = 0;
  bool moved_ = false;
  float slideLeft_ = 0;
};
