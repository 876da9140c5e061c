// Playing back a chain the rules have already worked out: the group flows into its target, the
// target shows its new number and points, the blocks above the holes fall, new blocks drop in,
// and the next merge of the chain follows. The blocks on screen follow the steps one by one, so
// when the last step ends they show exactly the board of the rules.
#include "games/plusone/game/addone_layer.h"

#include <algorithm>

#include "games/plusone/rules/addone_mode.h"
#include "stage/actions.h"
#include "stage/data/audio.h"
#include "stage/data/kv_store.h"
#include "stage/label.h"
#include "stage/sprite.h"
#include "stage/ui/digit_text.h"
#include "stage/ui/text.h"
#include "util/pub_string.h"

namespace plusone {

namespace {
constexpr const char* kMergeSound = "sounds/merge.mp3";
// New blocks start this far above the board's bottom edge, above their column.
constexpr float kDropInY = ClickMeAddOneLayer::kBottom + 725.f;
// 0.3 seconds, the time both pulses of a merge need to finish, so the blocks above begin to fall
// as the pulses end.
constexpr float kFallWait = 2 * ClickMeAddOneLayer::kMoveTime;
constexpr int kEffectZ = 20;

// Counts the animations of one phase and runs `done` when the last one reports.
struct Phase {
  // Counted up by the caller as it starts each animation. With nothing started no report ever
  // comes, so each caller tests for 0 and goes on by itself.
  int started = 0;
  int finished = 0;
  std::function<void()> done;
  // With three animations started, the third report runs done. Each callback holds the shared
  // Phase, which keeps it alive until the last has reported.
  void report() {
    if (++finished == started && done) done();
  }
};
}  // namespace

void ClickMeAddOneLayer::startChain(std::vector<MergeStep> steps) {
  touchEnabled_ = false;
  auto& store = stage::KeyValueStore::instance();
  // The old best is read before the new one is stored. In the other order the display would jump
  // to the chain's final best at its first merge.
  bestBeforeChain_ = std::max(0, store.getInt(N2048_CurGameSet.bestScoreKey, 0));
  if (state_.score.best > bestBeforeChain_) store.setInt(N2048_CurGameSet.bestScoreKey, state_.score.best);
  saveGame();
  // The steps move into shared storage because the animation callbacks still need them long after
  // this call has returned.
  playStep(std::make_shared<std::vector<MergeStep>>(std::move(steps)), 0);
}

// Plays one merge of the chain. Control passes from here to finishMerge, then playRefill, which
// calls back with the next index or ends in chainOver.
void ClickMeAddOneLayer::playStep(std::shared_ptr<std::vector<MergeStep>> steps, size_t index) {
  touchEnabled_ = false;
  const MergeStep& step = (*steps)[index];
  auto phase = std::make_shared<Phase>();
  phase->done = [this, steps, index] { finishMerge(steps, index); };
  for (const Flight& flight : step.flights) {
    ClickMeAddOneBlock* block = blocks_[flight.from.column][flight.from.row];
    // A missing block is skipped before it is counted; counting it would leave the phase waiting
    // for a report that never comes.
    if (!block) continue;
    ++phase->started;
    const Cell from = flight.from;
    // Flights start in waves of 0.15 seconds: with waitSteps 2 a block waits 0.3 seconds and
    // arrives at 0.45.
    block->runAction(stage::Sequence::create(
        {stage::DelayTime::create(flight.waitSteps * kMoveTime),
         stage::MoveTo::create(kMoveTime, cellCentre(flight.to)), stage::CallFunc::create([this, from, phase] {
           // The slot is looked up again on arrival, so a grid emptied in the meantime is simply
           // passed over. It is set to null before the node goes, leaving no pointer to a removed
           // block.
           if (ClickMeAddOneBlock* arrived = blocks_[from.column][from.row]) {
             blocks_[from.column][from.row] = nullptr;
             arrived->removeFromParent();
           }
           playSound(kMergeSound);
           // The report comes last because the final one runs finishMerge at once, and that moves
           // falling blocks into the slots cleared here.
           phase->report();
         })}));
  }
  if (phase->started == 0) finishMerge(steps, index);
}

void ClickMeAddOneLayer::finishMerge(std::shared_ptr<std::vector<MergeStep>> steps, size_t index) {
  const MergeStep& step = (*steps)[index];
  // Taken from the step and not from state_, which already holds the lives at the end of the
  // chain.
  showLives(step.livesAfter);
  ClickMeAddOneBlock* target = blocks_[step.target.column][step.target.row];
  // With step.number 4 the target shows 5.
  if (target) target->setNumber(step.number + 1);
  addTotalScore(step);

  const stage::Vec2 at = cellCentre(step.target);
  stage::Label* points = stage::Label::create(PUB_strformat("+%d", step.points), 44);
  points->setAnchor(0.5f, 0.5f);
  points->setBold(true);
  points->setTextColor(stage::Color4B(255, 255, 255, 255));
  points->setOutline(stage::Color4B(0x2A, 0x52, 0xAE, 255), 3);
  points->setPosition(at);
  points->setName("merge_points");
  addChild(points, kEffectZ);
  // The points and the pulses remove themselves and are not counted in a phase, so the chain does
  // not wait for them.
  points->runAction(stage::Sequence::create({stage::MoveBy::create(0.45f, stage::Vec2(0, 60)),
                                             stage::RemoveSelf::create()}));
  for (int i = 0; i < 2; ++i) {
    stage::Sprite* pulse = stage::Sprite::create("click+1/moveEffect.png");
    pulse->setAnchor(0.5f, 0.5f);
    pulse->setPosition(at);
    pulse->setScale(0);
    addChild(pulse, kEffectZ - 1);
    // The first pulse grows over 0.3 seconds; the second waits 0.15 and grows in 0.15, so both
    // reach full size together.
    if (i == 0) {
      pulse->runAction(stage::Sequence::create({stage::ScaleTo::create(0.3f, 1.1f), stage::RemoveSelf::create()}));
    } else {
      pulse->runAction(stage::Sequence::create({stage::DelayTime::create(kMoveTime),
                                                stage::ScaleTo::create(kMoveTime, 1.1f),
                                                stage::RemoveSelf::create()}));
    }
  }

  auto phase = std::make_shared<Phase>();
  phase->done = [this, steps, index] { playRefill(steps, index); };
  for (const Drop& drop : step.drops) {
    ClickMeAddOneBlock* block = blocks_[drop.column][drop.fromRow];
    if (!block) continue;
    // The grid changes now, ahead of the movement on screen. The order of the drops matters: with
    // falls from row 1 to 0 and from 2 to 1, the lower must come first, or the upper would
    // overwrite a block not yet moved.
    blocks_[drop.column][drop.fromRow] = nullptr;
    blocks_[drop.column][drop.toRow] = block;
    // Name and tag carry the cell, so they have to follow the block to its new row.
    nameBlock(block, {drop.column, drop.toRow});
    ++phase->started;
    block->runAction(stage::Sequence::create(
        {stage::DelayTime::create(kFallWait), stage::MoveTo::create(kMoveTime, cellCentre({drop.column, drop.toRow})),
         stage::CallFunc::create([phase] { phase->report(); })}));
  }
  // Without falls the refill starts straight away, skipping the wait of kFallWait.
  if (phase->started == 0) playRefill(steps, index);
}

void ClickMeAddOneLayer::playRefill(std::shared_ptr<std::vector<MergeStep>> steps, size_t index) {
  const MergeStep& step = (*steps)[index];
  auto phase = std::make_shared<Phase>();
  phase->done = [this, steps, index] {
    if (index + 1 < steps->size()) {
      playStep(steps, index + 1);
    } else {
      chainOver(int(steps->size()));
    }
  };
  for (const NewBlock& fresh : step.newBlocks) {
    // addBlock would overwrite the pointer and leave the old node standing on the board, so it is
    // removed first.
    if (ClickMeAddOneBlock* stale = blocks_[fresh.cell.column][fresh.cell.row]) stale->removeFromParent();
    ClickMeAddOneBlock* block = addBlock(fresh.cell, fresh.number);
    // addBlock has put the block in its cell; this lifts it to y = 876, from where it drops in
    // 0.15 seconds whatever its row.
    block->setPosition(cellCentre(fresh.cell).x, kDropInY);
    ++phase->started;
    block->runAction(stage::Sequence::create({stage::MoveTo::create(kMoveTime, cellCentre(fresh.cell)),
                                              stage::CallFunc::create([phase] { phase->report(); })}));
  }
  if (phase->started == 0) phase->done();
}

void ClickMeAddOneLayer::chainOver(int merges) {
  // The last new blocks have landed by now, so the grid matches the rules' board again and taps
  // can be taken.
  touchEnabled_ = true;
  noLifeRefund_ = false;
  saveGame();
  flashPraise(merges);
}

void ClickMeAddOneLayer::flashPraise(int merges) {
  const char* picture = merges >= 4   ? "click+1/Surprise.png"
                        : merges == 3 ? "click+1/Perfect.png"
                        : merges == 2 ? "click+1/good.png"
                                      : nullptr;
  // A single merge earns no praise. The picture lasts 0.9 seconds in all and does not hold up
  // play, since touch is already on.
  if (!picture) return;
  stage::Sprite* praise = stage::Sprite::create(picture);
  praise->setAnchor(0.5f, 0.5f);
  praise->setPosition(360, 540);
  praise->setScale(0);
  praise->setName("praise");
  addChild(praise, kEffectZ);
  praise->runAction(stage::Sequence::create({stage::ScaleTo::create(0.3f, 2.0f), stage::DelayTime::create(0.3f),
                                             stage::FadeOut::create(0.3f), stage::RemoveSelf::create()}));
}

void ClickMeAddOneLayer::addTotalScore(const MergeStep& step) {
  // The score and the best were recorded when the chain started; this only shows them rising.
  if (step.points < 1) return;
  if (addScoreText_) {
    // Actions left from the previous merge are stopped, or their Hide could take away the new
    // text. The position is reset as well, because MoveBy is relative and the text would climb 20
    // further each time.
    addScoreText_->stopAllActions();
    addScoreText_->setText(PUB_strformat("+%d", step.points));
    addScoreText_->setPosition(170, 50);
    addScoreText_->setVisible(true);
    addScoreText_->runAction(
        stage::Sequence::create({stage::MoveBy::create(0.2f, stage::Vec2(0, 20)), stage::Hide::create()}));
  }
  if (scoreText_) scoreText_->setText(PUB_strformat("%d", step.scoreAfter));
  // With an old best of 500 and steps ending at 490 and 530, this shows 500 and then 530.
  if (bestText_) bestText_->setText(PUB_strformat("%d", std::max(step.scoreAfter, bestBeforeChain_)));
}

}  // namespace plusone
