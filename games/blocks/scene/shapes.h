#pragma once
// A piece on screen: a transparent node as large as the piece's cells, one sprite per cell with
// the colour's cell picture. The node's position is its lower-left corner, so the rules' landing
// and home positions apply to it as they are.
#include <string>

#include "games/blocks/rules/shape_catalogue.h"
#include "stage/node.h"

namespace freeblock {

// "cell/<k>.png"; k = 0 is the empty look.
std::string CellPicture(int colour);

class Shapes : public stage::Node {
 public:
  // The piece of catalogue row id; nullptr for an id outside the catalogue.
  static Shapes* create(int id);
  bool initShape(int id);

  const ShapeDef& def() const { return def_; }
  int shapeId() const { return def_.id; }
  int getNextShapeId() const { return NextShapeId(def_.id); }
  // 1..3 while the piece waits in the tray, 0 once it is taken out.
  int traySlot() const { return slot_; }
  void setTraySlot(int slot) { slot_ = slot; }

 private:
  ShapeDef def_;
  int slot_ = 0;
};

}  // namespace freeblock
