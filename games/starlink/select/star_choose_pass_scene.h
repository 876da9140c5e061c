#pragma once
// The passes of one star link difficulty: pages of 30 buttons (won, next, locked), the pass
// played last, page swipes and the help button that replays the tutorial.
#include <vector>

#include "shell/base_scene.h"
#include "stage/layer.h"

namespace stage {
class Button;
struct Touch;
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
  static StarLinkChoosePassLayer* create();
  bool init() override;

  int currentPage() const { return page_; }
  // Starts pass `pass` (from 0) as its button would; false when its map cannot be played.
  bool choosePass(int pass);

 private:
  void addPassButton(stage::Node* page, int pass);
  void placePages();
  void slideToPage();
  stage::Button* passButtonAt(float x, float y) const;
  bool touchBegan(const stage::Touch& t);
  void touchMoved(const stage::Touch& t);
  void touchEnded(const stage::Touch& t);

  int level_ = 0, passes_ = 0, pages_ = 1, page_ = 0, unlocked_ = 0;
  float startX_ = 0, movedMost_ = 0;
  std::vector<stage::Node*> pageNodes_;
};
