#pragma once
// The popups of a hex tangram pass, built over the running scene: return (and its pause form
// with the time), reset, and the win popup with its next-pass and play-again keys; and the panel
// with a next-pass key that stays over the tray once the win popup is closed. They show and
// report which key was released; what a key does is the game layer's.
#include <functional>

namespace stage {
class Node;
}
class CommonPopupPjlbx;

class PjlbxGamePopups {
 public:
  static constexpr const char* kReturnLayer = "returnLayer";
  static constexpr const char* kResetLayer = "resetLayer";
  static constexpr const char* kGameOverLayer = "gameOverLayer";
  static constexpr const char* kNextPanel = "pjlbx_next_panel";
  // Key tags.
  static constexpr int kTagLeft = 4, kTagContinue = 5, kTagNextPass = 6, kTagPlayAgain = 7;

  using Handler = std::function<void(int tag)>;

  // scene: where the popups go (the game layer's parent, asked at each use).
  explicit PjlbxGamePopups(std::function<stage::Node*()> scene) : scene_(std::move(scene)) {}

  // Return, or with pause the time so far too: Button_left leaves, Button_continue resumes.
  void openReturn(bool pause, int elapsed, Handler onKey);
  // Reset: Button_left confirms, Button_continue cancels.
  void openReset(Handler onKey);
  // The win: the time, return (left), share (continue, when the host shares), next pass (hidden
  // on the last pass, play again then in the middle) and play again.
  void openWin(int elapsed, bool lastPass, Handler onKey);
  // A dark panel below the board's line with a next-pass key, in layer.
  void addNextPanel(stage::Node* layer, float boardOriginY, Handler onKey);

  CommonPopupPjlbx* named(const char* name) const;
  // A return, reset or win popup is open.
  bool anyOpen() const;
  void close(const char* name);

 private:
  std::function<stage::Node*()> scene_;
};
