#pragma once
// The panels of quick arithmetic, each on the shell's dialog frame (a full-screen grey dim that
// swallows every touch beneath it) and found by its name: the start panel and the pause popup over both games, the grade ladder
// over the level screen, and the result layer that closes a game.
#include <functional>

#include "shell/dialog_frame.h"

namespace stage {
class Label;
class Sprite;
}

namespace susuan {

inline constexpr const char* kStartLayerName = "CSusuanGStartLayer";
inline constexpr const char* kPopupLayerName = "PopupLayer";
inline constexpr const char* kIntegralLayerName = "CSusuanIntegralLayer";
inline constexpr const char* kOverLayerName = "CSusuanGOverLayer";

// The mode's title on the top bar and the start button. Start (tag 0) runs the callback and
// removes the panel; return (tag 1) goes back to the level screen.
class CSusuanGStartLayer : public shell::DialogFrame {
 public:
  static CSusuanGStartLayer* create(int z, int mode);
  bool init(int z, int mode);
  void setCallbackFunc(std::function<void()> callback) { callback_ = std::move(callback); }

 private:
  void onTag(int tag);
  void onButton(int tag) override { onTag(tag); }
  std::function<void()> callback_;
};

// Pause: quit (tag 0) goes back to the level screen; return (tag 1) runs the callback (the
// game's resume) and removes the popup.
class PopupLayer : public shell::DialogFrame {
 public:
  static PopupLayer* create(int z);
  bool init(int z);
  void setCallbackFunc(std::function<void()> callback) { callback_ = std::move(callback); }

  // Back to the round, as its return button does (the back key).
  void resumeRound() { onTag(1); }
 private:
  void onTag(int tag);
  void onButton(int tag) override { onTag(tag); }
  std::function<void()> callback_;
};

// The grade ladder; its close button removes it.
class CSusuanIntegralLayer : public shell::DialogFrame {
 public:
  static CSusuanIntegralLayer* create(int z);
  bool init(int z);

 private:
  void onButton(int) override { removeFromParent(); }
};

// The end of a game: time, counts, the points added to the total with the grade and its bar,
// and the best time. Home (tag 1) goes to the start menu; try again (tag 2) runs the callback
// (the game's tryAgain) and removes the layer.
class CSusuanGOverLayer : public shell::DialogFrame {
 public:
  static CSusuanGOverLayer* create(int z, int mode, int seconds, int right, int wrong, int points);
  bool init(int z, int mode, int seconds, int right, int wrong, int points);
  void setCallbackFunc(std::function<void()> callback) { callback_ = std::move(callback); }

 private:
  void onTag(int tag);
  void onButton(int tag) override { onTag(tag); }
  void buildCounts(stage::Node* panel, int seconds, int right, int wrong);
  void runProgress(stage::Node* panel, int points);
  std::function<void()> callback_;
  int counter_ = 0;
  int target_ = 0;
  int threshold_ = 0;
  stage::Label* counterLabel_ = nullptr;
};

}  // namespace susuan
