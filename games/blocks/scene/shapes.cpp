/*
 * Builds the on-screen node of one piece from its catalogue row, copying the row and adding one
 * sprite per cell; a failed build is deleted and reported as null.
 */
#include "games/blocks/scene/shapes.h"

#include "games/blocks/rules/play_geometry.h"
#include "stage/sprite.h"

namespace freeblock {

std::string CellPicture(int colour) { return "cell/" + std::to_string(colour) + ".png"; }

Shapes* Shapes::create(int id) {
  auto* s = new Shapes();
  if (s->initShape(id)) {
    // Handed to the autorelease pool only on success, so the delete below cannot free it twice.
    s->autorelease();
    return s;
  }
  delete s;
  return nullptr;
}

bool Shapes::initShape(int id) {
  if (!Node::init()) return false;
  const auto def = ShapeById(id);
  if (!def) return false;
  def_ = *def;
  setAnchor(0, 0);
  setSize(PieceWidth(def_), PieceHeight(def_));
  setName("Shape_" + std::to_string(id));
  for (const CellOffset& c : def_.cells) {
    auto* cell = stage::Sprite::create(CellPicture(def_.colour));
    cell->setAnchor(0, 0);
    cell->setPosition(float(c.column * kCellPitch), float(c.row * kCellPitch));
    addChild(cell);
  }
  return true;
}

}  // namespace freeblock
