#include "games/blocks/scene/board_cells.h"

#include <string>
#include <vector>

#include "games/blocks/rules/play_geometry.h"
#include "games/blocks/scene/board_effects.h"
#include "games/blocks/scene/shapes.h"
#include "stage/actions.h"
#include "stage/sprite.h"

namespace freeblock {

namespace {
constexpr float kSweepSeconds = 0.4f;
constexpr float kCellShrink = kSweepSeconds / kColumns;
constexpr float kPlacedScale = 0.95f;
constexpr float kPlacedGrow = 0.2f;
// The one scaling effect a cell has at a time: a newer one takes its place.
constexpr int kCellScaleTag = 0xB10C;

void RunScale(stage::Sprite* cell, float seconds, float to) {
  cell->stopActionByTag(kCellScaleTag);
  stage::Action* scale = stage::ScaleTo::create(seconds, to);
  scale->setTag(kCellScaleTag);
  cell->runAction(scale);
}
}  // namespace

void BoardCells::build(stage::Node* boardNode) {
  clear();
  boardNode_ = boardNode;
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) {
      const int index = row * kColumns + column;
      auto* cell = stage::Sprite::create(CellPicture(board_.at(index)));
      cell->setAnchor(0.5f, 0.5f);
      const Point at = CellPosition(row, column, kBoardInset, kBoardInset);
      cell->setPosition(at.x + kCellPitch / 2.f, at.y + kCellPitch / 2.f);
      cell->setName("cell_" + std::to_string(row) + "_" + std::to_string(column));
      boardNode_->addChild(cell, 1);
      cells_[size_t(index)] = cell;
    }
}

void BoardCells::clear() {
  if (boardNode_)
    while (stage::Node* sweep = boardNode_->childByName(kSweepName)) sweep->removeFromParent();
  for (stage::Sprite*& cell : cells_) {
    if (cell) cell->removeFromParent();
    cell = nullptr;
  }
}

void BoardCells::show(int index) {
  stage::Sprite* cell = cells_[size_t(index)];
  if (!cell) return;
  cell->stopActionByTag(kCellScaleTag);
  cell->setPicture(CellPicture(board_.at(index)));
  cell->setScale(1.f);
}

void BoardCells::place(int index) {
  stage::Sprite* cell = cells_[size_t(index)];
  if (!cell) return;
  cell->stopActionByTag(kCellScaleTag);
  cell->setPicture(CellPicture(board_.at(index)));
  cell->setScale(kPlacedScale);
  RunScale(cell, kPlacedGrow, 1.f);
  PlaySparkle(cell->parent(), {cell->x(), cell->y()});
}

void BoardCells::clearLines(const ClearedLines& lines) {
  for (int row : lines.rows) playLine(true, row);
  for (int column : lines.columns) playLine(false, column);
}

void BoardCells::playLine(bool row, int line) {
  if (!boardNode_) return;
  auto* sweep = stage::Sprite::create(row ? "main/ico_clean_row.png" : "main/ico_clean_col.png");
  sweep->setName(kSweepName);
  const float far = float(kColumns * kCellPitch);
  if (row) {
    sweep->setAnchor(0.5f, 0.f);
    sweep->setPosition(kBoardInset, kBoardInset + float(line * kCellPitch) - 7);
    sweep->runAction(stage::MoveBy::create(kSweepSeconds, stage::Vec2(far, 0)));
  } else {
    sweep->setAnchor(0.f, 0.5f);
    sweep->setPosition(kBoardInset + float(line * kCellPitch) - 7, kBoardInset);
    sweep->runAction(stage::MoveBy::create(kSweepSeconds, stage::Vec2(0, far)));
  }
  // The chain from the left end of a row or the bottom of a column, carried by the sweep: when
  // the sweep goes (at its end, or with the board at a new game) the chain goes with it.
  std::vector<stage::FiniteAction*> chain;
  for (int k = 0; k < kColumns; ++k) {
    const int index = row ? line * kColumns + k : k * kColumns + line;
    chain.push_back(stage::CallFunc::create([this, index] { shrink(index); }));
    chain.push_back(stage::DelayTime::create(kCellShrink));
    chain.push_back(stage::CallFunc::create([this, index] { settle(index); }));
  }
  chain.push_back(stage::RemoveSelf::create());
  sweep->runAction(stage::Sequence::create(chain));
  boardNode_->addChild(sweep, 100);
}

void BoardCells::shrink(int index) {
  // A piece that landed here since the line was cleared is what the board holds now.
  if (board_.at(index) != 0) return;
  if (stage::Sprite* cell = cells_[size_t(index)]) RunScale(cell, kCellShrink, 0.f);
}

void BoardCells::settle(int index) {
  stage::Sprite* cell = cells_[size_t(index)];
  if (!cell) return;
  if (board_.at(index) == 0)
    show(index);
  else
    cell->setPicture(CellPicture(board_.at(index)));  // its own placement effect keeps the scale
}

}  // namespace freeblock
