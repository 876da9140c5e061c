// Playing: taking a piece from the tray, dragging it, dropping it on the board, clearing lines,
// scoring, dealing new pieces, the loss, and the first-run guide.
#include <algorithm>
#include <string>

#include "games/blocks/adapters/save_file.h"
#include "games/blocks/rules/mode_record.h"
#include "games/blocks/scene/board_effects.h"
#include "games/blocks/scene/free_scene.h"
#include "games/blocks/scene/shapes.h"
#include "platform/zorvane_ad.h"
#include "platform/zorvane_common.h"
#include "stage/actions.h"
#include "stage/char_map_label.h"
#include "stage/clipping_node.h"
#include "stage/data/kv_store.h"
#include "stage/director.h"
#include "stage/draw_node.h"
#include "stage/input.h"
#include "stage/sprite.h"
#include "util/pub_random.h"

namespace freeblock {

namespace {
// Stacking within the layer: tray pieces, then the end picture (300), the guide's dimming (400)
// with its hand at 401, and a dragged piece (450), which therefore stays bright above the guide.
constexpr int kTrayZ = 10;
constexpr int kGuideZ = 400;
constexpr int kDraggedZ = 450;
constexpr int kEndZ = 300;
constexpr float kDealSeconds = 0.25f;
constexpr float kFlyBackSeconds = 0.1f;
constexpr float kGuideFade = 0.4f;
constexpr float kGuideNextDelay = 0.4f + 0.5f;
constexpr float kCountUpSeconds = 0.8f;
constexpr uint8_t kMaskAlpha = 210;

const RandomRange kRandom = [](int lo, int hi) { return PUB_GetRandWithRange(lo, hi); };
}  // namespace

// ---- the tray ---------------------------------------------------------------------------------

void FreeScene::dealPiece(int slot, int id) {
  Shapes* piece = Shapes::create(id);
  if (!piece) return;
  const stage::Size visible = stage::Director::instance().designSize();
  busy_ = true;
  piece->setTraySlot(slot);
  piece->setScale(kTrayScale);
  piece->setName("TraySlot" + std::to_string(slot));
  const Point home = SlotHome(slot, piece->def(), visible.width / 2, visible.width,
                              float(ZorvaneAd::getAdBannerOffset("tetris_free")));
  // Kept because the drag, flyBack, the guide and the keyboard all work from the resting place,
  // not from where the piece is at that moment.
  slotHome_[size_t(slot - 1)] = home;
  piece->setPosition(visible.width, home.y);
  addChild(piece, kTrayZ);
  tray_[size_t(slot - 1)] = piece;
  piece->runAction(stage::Sequence::create({stage::MoveTo::create(kDealSeconds, stage::Vec2(home.x, home.y)),
                                            stage::CallFunc::create([this] { busy_ = false; })}));
}

void FreeScene::removeFromTray(int slot) {
  // A reference to the slot's own pointer, so the null below empties the slot; a copy would leave
  // it pointing at a removed piece.
  Shapes*& piece = tray_[size_t(slot - 1)];
  if (!piece) return;
  piece->setTraySlot(0);
  piece->removeFromParent();
  piece = nullptr;
}

void FreeScene::emptyTray() {
  for (int s = 1; s <= 3; ++s) removeFromTray(s);
  dragSlot_ = -1;
}

void FreeScene::resetControlShape() {
  // New pieces come in threes: while one slot is still filled, nothing is dealt.
  if (!TrayEmpty(view().tray)) return;
  for (int s = 1; s <= 3; ++s) dealPiece(s, DrawShapeId(drawSet_, kRandom));
}

bool FreeScene::cheackGameover() {
  // More than a test: it unlocks input and refills an empty tray, so the question is asked of the
  // new pieces. Callers that want input locked must set busy_ after this call, as onLossDetected
  // and gameover do.
  busy_ = false;
  resetControlShape();
  Tray tray{};
  for (int s = 0; s < 3; ++s) tray[size_t(s)] = tray_[size_t(s)] ? tray_[size_t(s)]->shapeId() : 0;
  return NoTrayPieceFits(board_, tray);
}

// ---- touches ----------------------------------------------------------------------------------

bool FreeScene::touchBegan(const stage::Touch& t) {
  if (propMode_ != 0) {
    propTouch(t);
    return false;  // a prop touch is never claimed
  }
  if (guideWaiting_ || gameOver_ || busy_) return false;
  const stage::Size visible = stage::Director::instance().designSize();
  std::array<std::optional<float>, 3> slotY;
  for (int s = 0; s < 3; ++s)
    if (tray_[size_t(s)]) slotY[size_t(s)] = tray_[size_t(s)]->y();
  const int slot = SlotAt({t.location.x, t.location.y}, visible.width / 2, slotY);
  if (slot == 0) return false;
  // The guide takes the pieces in order: at step 0 only slot 1 can be lifted, at step 1 only slot
  // 2.
  if (guideOn_ && slot != guideStep_ + 1) return false;
  if (guideOn_ && guideHand_) {
    guideHand_->stopAllActions();
    guideHand_->runAction(stage::FadeOut::create(kGuideFade));
  }
  Shapes* piece = tray_[size_t(slot - 1)];
  busy_ = true;
  dragSlot_ = slot;
  const Point home = slotHome_[size_t(slot - 1)];
  // The sideways distance is kept so the piece does not jump under the finger: touched at x 300
  // with its home at 260, the offset is 40, and at x 350 the piece stands at 310. Its height comes
  // from DragLift instead.
  grabOffset_ = t.location.x - home.x;
  // A piece still flying back can be taken again, as touchEnded frees busy_ at once; its old move
  // and scale would otherwise fight the drag.
  piece->stopAllActions();
  piece->setPosition(home.x, home.y + float(DragLift(piece->def())));
  piece->setScale(kDragScale);
  piece->setZ(kDraggedZ);
  return true;
}

void FreeScene::touchMoved(const stage::Touch& t) {
  if (dragSlot_ < 1) return;
  Shapes* piece = tray_[size_t(dragSlot_ - 1)];
  if (!piece) return;
  const stage::Size visible = stage::Director::instance().designSize();
  const float w = piece->size().width * kDragScale, h = piece->size().height * kDragScale;
  // The piece stays wholly on the screen: 300 wide on a screen of 640, its x runs from 0 to 340.
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
  const float x = std::clamp(t.location.x - grabOffset_, 0.f, std::max(0.f, visible.width - w));
  const float y = std::clamp(t.location.y + float(DragLift(piece->def())), 0.f, std::max(0.f, visible.height - h));
  piece->setPosition(x, y);
}

void FreeScene::touchEnded(const stage::Touch&) {
  if (dragSlot_ < 1) return;
  // busy_ is freed here for a failed drop only. After a good one isEffectiveMove has already
  // settled it, and it must stay true when a loss was found.
  if (!isEffectiveMove()) {
    if (Shapes* piece = tray_[size_t(dragSlot_ - 1)]) flyBack(piece);
    if (guideOn_ && guideHand_) guideHand_->runAction(stage::FadeIn::create(kGuideFade));
    busy_ = false;
  }
  dragSlot_ = -1;
}

void FreeScene::flyBack(Shapes* piece) {
  // The piece must still be in the tray: removeFromTray sets its slot to 0, which would give an
  // index outside the three homes.
  const Point home = slotHome_[size_t(piece->traySlot() - 1)];
  piece->stopAllActions();
  piece->setZ(kTrayZ);
  piece->runAction(stage::Spawn::create({stage::MoveTo::create(kFlyBackSeconds, stage::Vec2(home.x, home.y)),
                                         stage::ScaleTo::create(kFlyBackSeconds, kTrayScale)}));
}

// ---- the drop ---------------------------------------------------------------------------------

bool FreeScene::isEffectiveMove() {
  // Callers set dragSlot_ to a slot from 1 to 3 first, the keyboard's drop included. Up to
  // placeCells nothing is changed, so a false leaves board, score and tray as they were.
  Shapes* piece = tray_[size_t(dragSlot_ - 1)];
  if (!piece) return false;
  const ShapeDef def = piece->def();
  const Position pos = LandingPosition({piece->x(), piece->y()}, {boardNode_->x(), boardNode_->y()}, def);
  if (!pos.valid()) return false;
  // In the guide a drop counts on the step's own target only; the min keeps the index in range
  // once guideStep_ has reached kGuideSteps.
  if (guideOn_ && !(pos == kGuideTargets[size_t(std::min(guideStep_, kGuideSteps - 1))])) return false;
  if (!MoveIsSuccess(board_, pos, def)) return false;

  placeCells(pos, def);
  playEffect("sound/s_move.wav");
  const ClearedLines lines = cleanRanks();
  add_score(int(def.cells.size()), lines.count(), pos);
  const int language = zorvane::common::getSystemLanguage();
  if (lines.count() >= 2 && (language == 0 || language == 1 || language == 2)) {
    const Point centre = CellPosition(5, 5, boardNode_->x() + kBoardInset, boardNode_->y() + kBoardInset);
    PlayCombo(this, centre, lines.count());
  }
  // Removed before the loss check, so the dropped piece is not tested again and the last of three
  // leaves an empty tray to refill.
  removeFromTray(dragSlot_);
  dragSlot_ = -1;
  if (cheackGameover()) {
    onLossDetected();
  } else if (guideOn_) {
    guideWaiting_ = true;
    removeGuideOverlay();
    ++guideStep_;
    scheduleOnce([this](float) { m_step(); }, kGuideNextDelay, "guideNext");
  }
  saveLocalData();
  return true;
}

void FreeScene::placeCells(Position pos, const ShapeDef& def) {
  PlaceShape(board_, pos, def);
  for (const CellOffset& c : def.cells) cells_.place((pos.row + c.row) * kColumns + (pos.column + c.column));
}

ClearedLines FreeScene::cleanRanks() {
  const ClearedLines lines = CleanRanks(board_);
  cells_.clearLines(lines);
  if (lines.count() > 0) playEffect("sound/s_clean_11.mp3");
  return lines;
}

void FreeScene::countUp(stage::CharMapLabel* label, int from, int to, const std::string& key) {
  // A count still running under this key is dropped, or two would write to the same label.
  unschedule(key);
  if (to <= from) {
    label->setText(std::to_string(to));
    return;
  }
  // One point per tick over 0.8 s in all: from 100 to 110 there are 10 ticks, 0.08 s apart, given
  // as 9 repeats after the first.
  const int steps = to - from;
  auto shown = std::make_shared<int>(from);
  schedule(
      [label, shown, to](float) {
        *shown = std::min(to, *shown + 1);
        label->setText(std::to_string(*shown));
      },
      kCountUpSeconds / float(steps), unsigned(steps - 1), 0.f, key);
}

void FreeScene::add_score(int cells, int lines, Position at) {
  const int gain = PlacementGain(cells, lines);
  // Taken before scores_.add, which may raise the best as well; the labels count up from these.
  const int oldScore = scores_.score, oldBest = scores_.best;
  scores_.add(gain);
  countUp(scoreDigits_, oldScore, scores_.score, "scoreCount");
  if (scores_.best != oldBest) countUp(bestDigits_, oldBest, scores_.best, "bestCount");
  if (guideOn_ || gain < 1) return;
  const Point from = CellPosition(at.row, at.column, boardNode_->x() + kBoardInset, boardNode_->y() + kBoardInset);
  PlayFloatingGain(this, {from.x + kCellPitch / 2.f, from.y + kCellPitch / 2.f}, gain);
}

void FreeScene::addPropScore(int lines) {
  if (lines <= 0) return;
  const int oldScore = scores_.score, oldBest = scores_.best;
  scores_.add(PropGain(lines));
  countUp(scoreDigits_, oldScore, scores_.score, "scoreCount");
  if (scores_.best != oldBest) countUp(bestDigits_, oldBest, scores_.best, "bestCount");
}

void FreeScene::onLossDetected() {
  const stage::Size visible = stage::Director::instance().designSize();
  auto* end = stage::Sprite::create("gameover/ico_end.png");
  end->setAnchor(0.5f, 0.5f);
  end->setPosition(visible.width / 2, visible.height / 2);
  end->setName("NoRoom");
  addChild(end, kEndZ);
  end->runAction(stage::Sequence::create({stage::ScaleTo::create(0.8f, 1.2f), stage::ScaleTo::create(1.2f, 0.4f),
                                          stage::RemoveSelf::create()}));
  gameOverPending_ = true;
  busy_ = true;
  // Two seconds is the picture's own run, 0.8 s and then 1.2 s of scaling, so the offer or the
  // game over follows as it goes.
  scheduleOnce(
      [this](float) {
        if (ReviveSkipped(reviveCounter_))
          gameover();
        else
          aliveLayer();
      },
      2.0f, "lossNext");
}

// ---- the first-run guide ----------------------------------------------------------------------

stage::ClippingNode* FreeScene::makeMask(const std::vector<std::pair<Point, Point>>& holes, int z, const char* name) {
  const stage::Size visible = stage::Director::instance().designSize();
  auto* stencil = stage::DrawNode::create();
  for (const auto& [from, to] : holes)
    stencil->drawRect(stage::Vec2(from.x, from.y), stage::Vec2(to.x, to.y), stage::Color4B(255, 255, 255, 255));
  auto* mask = stage::ClippingNode::create(stencil);
  mask->setInverted(true);
  mask->setName(name);
  mask->addChild(stage::LayerColor::create(stage::Color4B(0, 0, 0, kMaskAlpha), visible));
  addChild(mask, z);
  return mask;
}

void FreeScene::removeGuideOverlay() {
  // Null pointers are skipped and both are nulled afterwards, so this may run twice in a row, as
  // it does after a guide drop and again in m_step.
  if (guideMask_) guideMask_->removeFromParent();
  if (guideHand_) guideHand_->removeFromParent();
  guideMask_ = nullptr;
  guideHand_ = nullptr;
}

void FreeScene::m_step() {
  removeGuideOverlay();
  if (guideStep_ >= kGuideSteps) {
    guideOn_ = false;
    guideWaiting_ = false;
    stage::KeyValueStore::instance().setBool(N2048_GAME_SET_MODE_FREE.guideKey, false);
    return;
  }
  Shapes* piece = tray_[size_t(guideStep_)];
  // Without a piece for this step the lock is still lifted, or touches would stay refused.
  if (!piece) {
    guideWaiting_ = false;
    return;
  }
  const Point home = slotHome_[size_t(guideStep_)];
  // Two scales are in play: the piece rests in the tray at kTrayScale, but its hole on the board
  // takes the full size it will have there.
  const float pw = piece->size().width * kTrayScale, ph = piece->size().height * kTrayScale;
  const Position target = kGuideTargets[size_t(guideStep_)];
  const Point cell = CellPosition(target.row, target.column, boardNode_->x() + kBoardInset, boardNode_->y() + kBoardInset);
  const float tw = piece->size().width, th = piece->size().height;
  guideMask_ = makeMask({{{home.x - 6, home.y - 6}, {home.x + pw + 6, home.y + ph + 6}},
                         {{cell.x, cell.y}, {cell.x + tw, cell.y + th}}},
                        kGuideZ, "GuideMask");
  guideHand_ = stage::Sprite::create("guide/ico_hand.png");
  guideHand_->setName("GuideHand");
  guideHand_->setAnchor(0.3f, 0.8f);
  const stage::Vec2 start(home.x + pw / 2, home.y + ph / 2), end(cell.x + tw / 2, cell.y + th / 2);
  guideHand_->setPosition(start);
  addChild(guideHand_, kGuideZ + 1);
  // One round lasts 2.6 s; the hand is put back at the start while it is faded out, so the jump is
  // not seen.
  guideHand_->runAction(stage::RepeatForever::create(stage::Sequence::create(
      {stage::DelayTime::create(0.2f), stage::MoveTo::create(0.8f, end), stage::DelayTime::create(0.8f),
       stage::FadeOut::create(kGuideFade), stage::Place::create(start), stage::FadeIn::create(kGuideFade)})));
  guideWaiting_ = false;
}

}  // namespace freeblock
