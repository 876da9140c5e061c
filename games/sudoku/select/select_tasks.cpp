// The daily tasks on the 9x9 list: the draw of a new day's tasks, the reward box and the task
// button.
#include "games/sudoku/game/sudoku_animations.h"
#include "games/sudoku/rules/daily_tasks.h"
#include "games/sudoku/rules/sudoku_services.h"
#include "games/sudoku/rules/user_default_cfg.h"
#include "games/sudoku/select/select_hurdle_layer.h"
#include "games/sudoku/select/task_layer.h"
#include "stage/actions.h"
#include "stage/animation.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"
#include "util/app_clock.h"

namespace shudu {

namespace {
constexpr float kTaskX = 640.f;
constexpr float kTaskY = 80.f;
constexpr int kTaskButtonZ = 9;
// The box shares the button's position, so its higher z is what draws it over the button.
constexpr int kTaskBoxZ = 10;
constexpr float kTaskBoxScale = 1.4f;
constexpr int kTaskDialogZ = 100;
}  // namespace

// The draw comes first, so that the box is decided on the current day's tasks.
void CSelectHurdleLayer::BuildTasks() {
  DrawDailyTasksIfDue(*Services().config, *CUserDefaultCfg::GetInstance(), appclock::nowSeconds(),
                      DefaultRandomRange());
  // Must be loaded before UpdateTaskBox, which fetches it by this name and shows no box without
  // it.
  LoadAnimation("all/Ani_Box", "Shudu_Box", 8, kTaskBoxName, 0.1f);
  UpdateTaskBox();
  auto* button = stage::Button::create("Shudu_Task/BtnTask.png");
  button->setAnchor(0.5f, 0.5f);
  button->setPosition(kTaskX, kTaskY);
  button->setName(kTaskButtonName);
  button->setOnClick([this](stage::Widget*) { OpenTasks(); });
  addChild(button, kTaskButtonZ);
}

// Brings the box in line with the stored task state. It can be called repeatedly: a box still due
// stays untouched, one no longer due is removed. CTaskLayer calls it after a jump or a claim.
void CSelectHurdleLayer::UpdateTaskBox() {
  if (mode_ != kMode9) return;
  stage::Node* box = childByName(kTaskBoxName);
  if (!TaskBoxVisible(*Services().config)) {
    if (box) box->removeFromParent();
    return;
  }
  if (box) return;
  stage::Animation* animation = GetAnimation(kTaskBoxName);
  // The sprite starts from the first frame, so an animation without frames cannot be used.
  if (!animation || animation->frames().empty()) return;
  auto* sprite = stage::Sprite::createWithFrame(animation->frames().front().get());
  sprite->setAnchor(0.5f, 0.5f);
  sprite->setPosition(kTaskX, kTaskY);
  sprite->setScale(kTaskBoxScale);
  sprite->setName(kTaskBoxName);
  addChild(sprite, kTaskBoxZ);
  sprite->runAction(stage::RepeatForever::create(stage::Animate::create(animation)));
}

void CSelectHurdleLayer::OpenTasks() {
  // CTaskLayer gives itself this name in init, which keeps a second press from opening a second
  // dialog.
  if (mode_ != kMode9 || childByName(g_pTaskLayer)) return;
  if (CTaskLayer* tasks = CTaskLayer::create(mode_, difficulty_)) addChild(tasks, kTaskDialogZ);
}

}  // namespace shudu
