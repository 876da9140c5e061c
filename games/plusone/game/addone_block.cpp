/*
 * Ties a block's number to its picture, so that setNumber(7) also switches the sprite to
 * "click+1/7.png", and shows selection through opacity alone, without touching the number.
 */
#include "games/plusone/game/addone_block.h"

#include "util/pub_string.h"

namespace plusone {

namespace {
// Out of 255, so a selected block is drawn at about a fifth of full opacity.
constexpr uint8_t kSelectedOpacity = 50;
}

ClickMeAddOneBlock* ClickMeAddOneBlock::create(int number) {
  return stage::makeAutoreleased<ClickMeAddOneBlock>(number);
}

bool ClickMeAddOneBlock::init(int number) {
  if (!stage::Sprite::init()) return false;
  setAnchor(0.5f, 0.5f);
  setNumber(number);
  setScale(kScale);
  return true;
}

std::string ClickMeAddOneBlock::pictureFor(int number) { return PUB_strformat("click+1/%d.png", number); }

void ClickMeAddOneBlock::setNumber(int number) {
  number_ = number;
  setPicture(pictureFor(number));
}

void ClickMeAddOneBlock::setSelected(bool selected) {
  selected_ = selected;
  setOpacity(selected ? kSelectedOpacity : 255);
}

}  // namespace plusone
