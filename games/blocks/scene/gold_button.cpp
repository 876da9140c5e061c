#include "games/blocks/scene/gold_button.h"

#include <algorithm>

#include "stage/label.h"
#include "stage/ui/button.h"

namespace freeblock {

namespace {
constexpr const char* kPicture = "common/ico_glod.png";
// In the picture's units (190 x 64): the coin covers 13..55; the balance takes 62..172, centred.
constexpr float kRoomLeft = 62, kRoomRight = 172;
constexpr float kFontSize = 30;
const stage::Color3B kInk(0x22, 0x30, 0x4A);
}  // namespace

stage::Button* MakeGoldButton(int tag, float x, float y, const std::string& name) {
  auto* button = stage::Button::create(kPicture);
  button->setAnchor(0.5f, 0.5f);
  button->setPosition(x, y);
  button->setTag(tag);
  button->setName(name);
  // A label of its own rather than the button's title, which is always drawn whole in the
  // button's middle, over the coin once the balance is long.
  auto* text = stage::Label::create("", kFontSize);
  text->setName(kGoldTextName);
  text->setBold(true);
  text->setColor(kInk);
  text->setAnchor(0.5f, 0.5f);
  text->setPosition((kRoomLeft + kRoomRight) / 2, button->size().height / 2 + 2);
  button->addChild(text, 1);
  return button;
}

void ShowGold(stage::Button* button, int gold) {
  auto* text = button ? dynamic_cast<stage::Label*>(button->childByName(kGoldTextName)) : nullptr;
  if (!text) return;
  text->setText(std::to_string(gold));
  const float width = text->size().width;
  text->setScale(width > kRoomRight - kRoomLeft ? (kRoomRight - kRoomLeft) / width : 1.f);
}

}  // namespace freeblock
