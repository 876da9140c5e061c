#include "shell/empty_list_note.h"

#include "stage/director.h"
#include "stage/label.h"

namespace shell {

namespace {
constexpr float kWidth = 640, kHeadlineSize = 44, kDetailSize = 28;
// The middle of the list's area, a little above the screen's: the title sits at the top.
constexpr float kMiddleY = 680, kGap = 20;
}  // namespace

void AddEmptyListNote(stage::Node* parent, const EmptyListNote& note) {
  if (!parent) return;
  const float x = stage::Director::instance().designSize().width / 2;
  auto add = [&](const std::string& text, float size, stage::Color4B ink, float anchorY, float y,
                 const std::string& name) {
    auto* label = stage::Label::create(text, size, stage::Size(kWidth, 0), stage::HAlign::Center);
    label->setName(name);
    label->setTextColor(ink);
    label->setAnchor(0.5f, anchorY);
    label->setPosition(x, y);
    parent->addChild(label, 3);
  };
  add(note.headline, kHeadlineSize, note.headlineInk, 0, kMiddleY + kGap / 2, note.name);
  add(note.detail, kDetailSize, note.detailInk, 1, kMiddleY - kGap / 2, note.name + "_detail");
}

}  // namespace shell
