#pragma once
// The pictures of a hex tangram pass: the board with its border, the tray with its parts, the
// full-size images of parts held or placed, their previews, the blinking hints and the tutorial's
// finger. It draws into the game layer (so that the layer's keys and clock interleave by z) and
// only ever shows what it is told: where parts are is the rules' business.
#include <array>
#include <string>
#include <vector>

#include "games/hex/rules/geometry.h"
#include "games/hex/rules/pass_data.h"

namespace stage {
class Node;
class Sprite;
}  // namespace stage

class PjlbxBoardView {
 public:
  // Board cells and tray bottoms, the border, the tray panel and the parts in the tray, into
  // layer. Forgets what it drew before (the layer was emptied).
  void draw(stage::Node* layer, const pjlbx::PassData& pass, pjlbx::Point boardOrigin,
            pjlbx::Point trayOrigin, float bannerOffset);

  // A part taken from the tray: its full-size images at the points, its tray hexagons hidden.
  void lift(int id, const std::vector<pjlbx::Point>& at);
  // A part taken off the board: its images rise by dy and come to the front.
  void raise(int id, float dy);
  void moveHeld(int id, float dx, float dy);
  std::vector<pjlbx::Point> imageCentres(int id) const;
  // The half-opaque images of where the part would land (made once, then moved).
  void showPreview(int id, const std::vector<pjlbx::Point>& at);
  void removePreview(int id);
  // Back in the tray: the full-size images and the preview go, the tray hexagons show.
  void backToTray(int id);
  // Laid on the board: the preview goes, the images stand at the points at the placed level.
  void place(int id, const std::vector<pjlbx::Point>& at);

  // The hint images of a part, made once; then shown and hidden together with the others.
  void addHints(int id, const std::vector<pjlbx::Point>& at);
  void setHintsVisible(bool visible);
  int visibleHintImages() const;

  // The tutorial's finger, hidden, in front of the parts; null when there is none.
  stage::Sprite* addFinger();
  stage::Sprite* finger() const { return finger_; }
  void removeFinger();

 private:
  struct Piece {
    std::vector<stage::Sprite*> tray;     // the half-size hexagons in the tray
    std::vector<stage::Sprite*> images;   // full-size, while held or placed
    std::vector<stage::Sprite*> preview;  // where it would land
    std::vector<stage::Sprite*> hints;    // blinking hint hexagons
  };
  void drawMap(const pjlbx::PassData& pass, pjlbx::Point boardOrigin);
  void drawMapBoard(const pjlbx::PassData& pass);
  void drawPart(const pjlbx::PassData& pass, pjlbx::Point trayOrigin, float bannerOffset);

  stage::Node* layer_ = nullptr;
  std::array<Piece, pjlbx::kIdCount> pieces_;
  stage::Sprite* finger_ = nullptr;
};

// The picture drawn for a cell value: the bottom (0), the barrier (1), the light picture of
// part k (2..12).
std::string pjlbxCellPicture(int value);
