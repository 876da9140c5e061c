/*
 * Builds a dialog over a dimmed screen from a layout file, adding to each difficulty's caption a
 * row of task levels and one button. The button's tag brings the difficulty back to HandleRow,
 * which reads the task state again from the config store instead of trusting what was drawn. It
 * then either moves the level list behind the dialog and closes, or claims the reward and changes
 * the row in place. Rows and their parts are found again by node name, so the names given while
 * building must match those looked up later.
 */
#include "games/sudoku/select/task_layer.h"

#include <string>
#include <vector>

#include "games/sudoku/game/sudoku_animations.h"
#include "games/sudoku/rules/daily_tasks.h"
#include "games/sudoku/rules/sudoku_services.h"
#include "games/sudoku/select/select_hurdle_layer.h"
#include "shell/xml_file_unit.h"
#include "stage/actions.h"
#include "stage/animation.h"
#include "stage/director.h"
#include "stage/input.h"
#include "stage/label.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"
#include "stage/ui/layout_builder.h"
#include "util/number_text.h"

namespace shudu {

namespace {
constexpr uint8_t kDim = 128;
// Indexed by difficulty, so the order matters: the widget found here sets the height of that
// difficulty's row.
constexpr const char* kRowWidgets[kTaskDifficulties] = {"Image_RumenDecs", "Image_ZhongDecs", "Image_DashiDecs"};
constexpr const char* kGoPicture = "Shudu_Task/qianwang.png";
constexpr const char* kClaimPicture = "Shudu_Task/kelingqu.png";
constexpr const char* kClaimedPicture = "Shudu_Task/yilingqu.png";
constexpr const char* kClaimAnimation = "Shudu_Task_Claim";
// Within a row: the level texts start under the caption, the button sits at the right.
constexpr float kLevelsX = 105.f;
constexpr float kLevelGap = 28.f;
// Measured from kLevelsX, so a full row ends at 105 + 555 = 660.
constexpr float kLevelsWidth = 555.f;  // up to the box's right edge, less a margin
constexpr float kTickGap = 6.f;
constexpr float kLevelsDrop = 62.f;
constexpr float kButtonX = 560.f;
constexpr float kButtonDrop = 0.f;
constexpr float kLevelFont = 28.f;
constexpr float kRewardFont = 38.f;
// Counts bytes, not characters: a letter outside ASCII uses up two or more.
constexpr size_t kRewardTextBytes = 255;
const stage::Color3B kInk(0x22, 0x30, 0x4A);

// Gives an empty string when the file cannot be loaded; BuildRow then shows the bare level number.
std::string Text(const char* key) {
  XMLFileUnit texts;
  if (!texts.init("shudu.xml")) return "";
  return texts.getStringByKey(key);
}
}  // namespace

std::string CTaskLayer::RowName(int difficulty) { return "TaskRow_" + std::to_string(difficulty); }

CTaskLayer* CTaskLayer::create(int mode, int difficulty) {
  return stage::makeAutoreleased<CTaskLayer>(mode, difficulty);
}

bool CTaskLayer::init(int mode, int difficulty) {
  if (!stage::Layer::init()) return false;
  mode_ = mode;
  difficulty_ = difficulty;
  const stage::Size visible = stage::Director::instance().designSize();
  setName(g_pTaskLayer);
  setSize(visible);
  addChild(stage::LayerColor::create(stage::Color4B(0, 0, 0, kDim), visible), 0);
  stage::guardAsModal(this);

  root_ = stage::loadLayout("Shudu_Task.json");
  if (!root_) return true;  // the dialog still closes with the back of the list
  addChild(root_, 1);
  if (auto* close = stage::findWidgetAs<stage::Button>(root_, "Button_Close"))
    close->setOnClick([this](stage::Widget*) { Close(); });
  // Has to come before the rows are built, because BuildRow fetches the animation by this name.
  LoadAnimation("all/Ani_Box", "Ani_Box", 8, kClaimAnimation, 0.1f);
  for (int d = 0; d < kTaskDifficulties; ++d) BuildRow(d);
  return true;
}

// A layout without this difficulty's caption gets no row, and the other rows are still built.
void CTaskLayer::BuildRow(int d) {
  stage::Widget* caption = stage::findWidgetByName(root_, kRowWidgets[d]);
  if (!caption) return;
  IKeyValueStore& config = *Services().config;
  const float rowY = caption->position().y;
  auto* row = stage::Node::create();
  row->setName(RowName(d));
  root_->addChild(row, 2);

  const std::string levelText = Text("DiXGuan");
  const std::vector<int> levels = TaskLevels(config, d);
  // The level texts follow each other, each with room for its tick, whatever the language; a row
  // that would run past the box is drawn smaller.
  struct Entry {
    stage::Label* label;
    stage::Sprite* tick;
  };
  std::vector<Entry> entries;
  float width = 0;
  for (size_t k = 0; k < levels.size(); ++k) {
    // Skipped slots keep their index: levels 12, 0, 40 give TaskLevel_0 and TaskLevel_2.
    if (levels[k] <= 0) continue;
    const std::string text = levelText.empty() ? std::to_string(levels[k]) : PUB_FillNumber(levelText, levels[k]);
    auto* label = stage::Label::create(text, kLevelFont);
    label->setAnchor(0, 0.5f);
    label->setColor(kInk);
    label->setName("TaskLevel_" + std::to_string(k));
    row->addChild(label);
    // Made even for an unsolved level, since its width is reserved below; only a solved level's
    // tick joins the row. Solving a level therefore does not shift the texts.
    auto* tick = stage::Sprite::create("Shudu_Task/gou.png");
    tick->setAnchor(0, 0.5f);
    tick->setName("TaskDone_" + std::to_string(k));
    if (IsTaskLevelDone(config, d, levels[k])) row->addChild(tick);
    if (!entries.empty()) width += kLevelGap;
    width += label->size().width + kTickGap + tick->size().width;
    entries.push_back({label, tick});
  }
  // Texts, ticks and gaps shrink by the same factor. Three entries of 170 + 6 + 30 with two gaps
  // of 28 need 674, so the scale is 555 / 674, about 0.82. An empty row has width 0 and keeps
  // scale 1, avoiding a division by zero.
  const float scale = width > kLevelsWidth ? kLevelsWidth / width : 1.f;
  float x = kLevelsX;
  for (const Entry& e : entries) {
    e.label->setScale(scale);
    e.label->setPosition(x, rowY - kLevelsDrop);
    x += (e.label->size().width + kTickGap) * scale;
    e.tick->setScale(scale);
    e.tick->setPosition(x, rowY - kLevelsDrop);
    x += (e.tick->size().width + kLevelGap) * scale;
  }

  const bool done = AllTasksDone(config, d);
  const bool claimed = TaskRewardClaimed(config, d);
  // Claimed is tested first, because a claimed row may still have all its tasks done.
  auto* button = stage::Button::create(claimed ? kClaimedPicture : done ? kClaimPicture : kGoPicture);
  button->setAnchor(0.5f, 0.5f);
  button->setPosition(kButtonX, rowY - kButtonDrop);
  button->setTag(d);
  button->setName("RowBtn");
  button->setOnClick([this](stage::Widget* w) { HandleRow(w->tag()); });
  if (claimed) button->setEnabled(false);
  row->addChild(button, 1);
  if (done && !claimed) {
    stage::Animation* animation = GetAnimation(kClaimAnimation);
    // Without frames the row just lacks the moving picture; front() on an empty list would be
    // undefined.
    if (animation && !animation->frames().empty()) {
      auto* sprite = stage::Sprite::createWithFrame(animation->frames().front().get());
      sprite->setAnchor(0.5f, 0.5f);
      sprite->setScale(0.6f);
      sprite->setPosition(kButtonX - button->size().width / 2 - 10, rowY - kButtonDrop + 18);
      sprite->setName("SpriteAni");
      row->addChild(sprite, 2);
      sprite->runAction(stage::RepeatForever::create(stage::Animate::create(animation)));
    }
  }
}

// Does nothing when the layout failed to load or the row was never built.
void CTaskLayer::HandleRow(int d) {
  IKeyValueStore& config = *Services().config;
  stage::Node* row = root_ ? root_->childByName(RowName(d)) : nullptr;
  if (!row) return;
  auto* owner = dynamic_cast<CSelectHurdleLayer*>(parent());
  if (!AllTasksDone(config, d)) {
    if (owner) {
      owner->JumpToPage(FirstUndoneTaskLevel(config, d), d);
      owner->UpdateTaskBox();
    }
    // Comes last, as leaving the parent may free this layer.
    Close();
    return;
  }
  const int hints = ClaimTaskReward(config, *Services().keyValues, d);
  // No hints means nothing was claimed, so the button stays as it is.
  if (hints <= 0) return;
  if (auto* button = dynamic_cast<stage::Button*>(row->childByName("RowBtn"))) {
    button->setNormalPicture(kClaimedPicture);
    button->setEnabled(false);
  }
  row->removeChildByName("SpriteAni");
  ShowReward(hints);
  // The box promised this reward; it goes once nothing is left to claim.
  if (owner) owner->UpdateTaskBox();
}

void CTaskLayer::ShowReward(int hints) {
  // A second claim within the three seconds replaces the first message instead of stacking on it.
  removeChildByName(kRewardName);
  auto* banner = stage::Sprite::create("Shudu_Task/LingquAct.png");
  banner->setAnchor(0.5f, 0.5f);
  banner->setPosition(360, 700);
  banner->setName(kRewardName);
  addChild(banner, 5);
  // The number goes in before the cut, so the byte limit covers the finished text.
  auto* label = stage::Label::create(PUB_CutUtf8(PUB_FillNumber(Text("TaskRewardDecs"), hints), kRewardTextBytes), kRewardFont);
  label->setAnchor(0.5f, 0.5f);
  label->setColor(stage::Color3B(255, 255, 255));
  label->setPosition(banner->size().width / 2, banner->size().height / 2);
  label->setName("RewardText");
  banner->addChild(label);
  banner->runAction(stage::Sequence::create({stage::DelayTime::create(kRewardSeconds), stage::RemoveSelf::create()}));
}

void CTaskLayer::Close() { removeFromParent(); }

}  // namespace shudu
