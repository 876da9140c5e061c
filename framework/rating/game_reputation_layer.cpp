#include "framework/rating/game_reputation_layer.h"

#include <algorithm>
#include <functional>

#include "framework/rating/reputation_rules.h"
#include "platform/zorvane_common.h"
#include "stage/actions.h"
#include "stage/data/file_utils.h"
#include "stage/director.h"
#include "stage/scene.h"
#include "stage/scheduler.h"
#include "stage/ease.h"
#include "stage/input.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"
#include "util/log.h"

namespace ns_common {

namespace zc = zorvane::common;

// The game-over look first (a game may bring its own), then the shared framework's pictures,
// which the search list gives in the player's language.
const GameReputationLayer::Look GameReputationLayer::kLooks[2] = {
    {"gameover_comment/bg.png", "gameover_comment/bg2.png", "gameover_comment/yes.png", "gameover_comment/no.png"},
    {"reputation/pass_barrier_reputation_bg.png", "reputation/pass_barrier_reputation_bg2.png",
     "reputation/pass_barrier_reputation_yes.png", "reputation/pass_barrier_reputation_no.png"},
};

// KVL_SynReputationOnlineConfig hands this to MyUserHelper as a plain function, so it has to work
// without a layer.
bool GameReputationLayer::needReputation() { return zc::getCommentMode() == 2 && !zc::isRewardComment(); }

bool GameReputationLayer::showReputationDialog(stage::Node* onScreen, int requests, int maxPrompts) {
  const int answer = KVL_ShowReputation2(requests, maxPrompts);
  if (answer == -1) return true;
  if (answer <= 0) return false;
  stage::Scene* scene = onScreen ? onScreen->scene() : nullptr;
  if (!scene) scene = stage::Director::instance().runningScene();
  return openOn(scene, answer) != nullptr;
}

GameReputationLayer* GameReputationLayer::openOn(stage::Scene* scene, int mode) {
  if (!scene) return nullptr;
  auto* dialog = create(mode);
  if (!dialog) return nullptr;
  // Equal z-orders draw in the order they came, so a screen that went this high still ends up
  // beneath.
  int z = kZOrder;
  for (const stage::Node* child : scene->children()) z = std::max(z, child->z());
  scene->addChild(dialog, z);
  return dialog;
}

GameReputationLayer* GameReputationLayer::create(int mode) { return stage::makeAutoreleased<GameReputationLayer>(mode); }

bool GameReputationLayer::init(int mode) {
  if (!stage::Layer::init()) return false;
  const Look* look = nullptr;
  for (const auto& l : kLooks)
    if (stage::FileUtils::instance().isFileExist(l.bg)) {
      look = &l;
      break;
    }
  if (!look) {
    TLOGW("reputation", "no rating dialog pictures");
    return false;
  }
  setName(kName);
  addChild(stage::LayerColor::create(stage::Color4B(0, 0, 0, 150)), -1);
  // Modal: nothing beneath hears a touch while the dialog is up.
  stage::guardAsModal(this);
  stage::KeyListener* keys = stage::listenKeys(this);
  keys->setSwallow(true);
  keys->onReleased = [this](stage::Key k) {
    if (k == stage::Key::Back) choose(kTagNo);
  };

  auto* box = stage::Sprite::create(mode == 2 ? look->bg : look->bgNoReward);
  if (!box) return false;
  box->setName("reputation_box");
  box->setPosition(stage::Vec2(360, 660));
  addChild(box);
  const stage::Size size = box->size();
  auto addButton = [&](const char* picture, int tag, float x) {
    auto* b = stage::Button::create(picture);
    b->setTag(tag);
    b->setName(tag == kTagYes ? "reputation_yes" : "reputation_no");
    b->setPosition(stage::Vec2(x, 80));
    b->setOnClick([this](stage::Widget* sender) { choose(sender->tag()); });
    box->addChild(b);
  };
  addButton(look->no, kTagNo, size.width * 0.28f);
  addButton(look->yes, kTagYes, size.width * 0.72f);

  box->setScale(0.85f);
  box->runAction(stage::Ease::create(stage::ScaleTo::create(0.25f, 1.0f), stage::Easing::BackOut));
  return true;
}

void GameReputationLayer::onEnter() {
  stage::Layer::onEnter();
  holdScene();
}

void GameReputationLayer::onExit() {
  releaseScene();
  stage::Layer::onExit();
}

void GameReputationLayer::holdScene() {
  releaseScene();
  heldScene_ = scene();
  if (!heldScene_) return;
  const stage::Scheduler& timers = stage::Director::instance().scheduler();
  // Only what runs now is held: what the game paused itself, or the director holds for a scene
  // change, is not this dialog's to let go.
  std::function<void(stage::Node*)> hold = [&](stage::Node* node) {
    if (node == this) return;
    if (!timers.isTargetPaused(node)) {
      node->pause();
      held_.emplace_back(node);
    }
    for (stage::Node* child : node->children()) hold(child);
  };
  hold(heldScene_);
}

void GameReputationLayer::releaseScene() {
  std::vector<stage::RefPtr<stage::Node>> held;
  held.swap(held_);
  stage::Director& director = stage::Director::instance();
  // A scene that is leaving stays held: its nodes are about to be cleaned up.
  const bool stays = heldScene_ && heldScene_->isRunning() && director.runningScene() == heldScene_ &&
                     !director.inTransition();
  heldScene_ = nullptr;
  if (!stays) return;
  for (auto& node : held) node->resume();
}

void GameReputationLayer::choose(int tag) {
  // The store's rating page answers through nativeAfterComment when the player went there.
  if (tag == kTagYes) zc::showComment();
  // Kept last: removal may release this layer, so nothing may touch its members afterwards.
  removeFromParent();
}

}  // namespace ns_common
