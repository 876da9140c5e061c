/*
 * Splits whole seconds into hours, minutes and seconds, either as a string or as a node built from
 * digit labels and colon pictures. Setup makes the short form and hands the first time to
 * SetUseTm, which later changes also go through. That method adds the hour field when it is first
 * needed, rewrites the texts and has Relayout place the parts from left to right.
 */
#include "games/sudoku/board/hms_layout.h"

#include <algorithm>
#include <cstdio>

#include "stage/ref.h"

namespace shudu {

namespace {
constexpr int kHour = 3600;

// Callers pass 0 to 59, so 7 gives "07" and 42 stays "42".
std::string TwoDigits(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, v < 10 ? "0%d" : "%d", v);
  return buf;
}
}  // namespace

std::string FormatClock(int seconds) {
  seconds = std::max(seconds, 0);
  const int h = seconds / kHour;
  const int m = (seconds % kHour) / 60;
  const int s = seconds % 60;
  if (h == 0) return TwoDigits(m) + ":" + TwoDigits(s);
  // Hours are not padded: 3725 s gives h = 1, m = 125 / 60 = 2 and s = 5, so "1:02:05".
  return std::to_string(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
}

CHmsLayout* CHmsLayout::create(int seconds, const std::string& digitPicture, int charWidth,
                               int charHeight, const std::string& colonPicture) {
  return stage::makeAutoreleased<CHmsLayout>(seconds, digitPicture, charWidth, charHeight,
                                              colonPicture);
}

bool CHmsLayout::init(int seconds, const std::string& digitPicture, int charWidth, int charHeight,
                      const std::string& colonPicture) {
  if (!Node::init()) return false;
  digitPicture_ = digitPicture;
  colonPicture_ = colonPicture;
  charWidth_ = charWidth;
  charHeight_ = charHeight;
  setAnchor(0.5f, 0.5f);
  // MakeField and MakeColon read the pictures and glyph size stored above, and SetUseTm writes to
  // these labels, so the order matters.
  minutes_ = MakeField();
  colon1_ = MakeColon();
  seconds_label_ = MakeField();
  SetUseTm(seconds);
  return true;
}

stage::CharMapLabel* CHmsLayout::MakeField() {
  auto* label = stage::CharMapLabel::create("00", digitPicture_, charWidth_, charHeight_, '0');
  // Anchored at its left edge, a field can be placed at the running x of Relayout as it is.
  label->setAnchor(0, 0.5f);
  addChild(label);
  return label;
}

stage::Sprite* CHmsLayout::MakeColon() {
  auto* colon = stage::Sprite::create(colonPicture_);
  colon->setAnchor(0.5f, 0.5f);
  addChild(colon);
  return colon;
}

void CHmsLayout::SetUseTm(int seconds) {
  seconds = std::max(seconds, 0);
  // seconds_ starts at -1, which no clamped time equals, so the first call gets through even for 0
  // and places the fields.
  if (seconds == seconds_) return;
  seconds_ = seconds;
  const int h = seconds / kHour;
  if (h > 0 && !hours_) {
    // The long form stays once the time has reached an hour.
    hours_ = MakeField();
    colon2_ = MakeColon();
  }
  if (hours_) hours_->setText(std::to_string(h));
  minutes_->setText(TwoDigits((seconds % kHour) / 60));
  seconds_label_->setText(TwoDigits(seconds % 60));
  Relayout();
}

void CHmsLayout::Relayout() {
  const float w = float(charWidth_);
  const float colonSlot = 0.6f * w;
  const float mid = float(charHeight_) / 2;
  float x = 0;
  if (hours_) {
    hours_->setPosition(x, mid);
    x += hours_->size().width;
    colon2_->setPosition(x + colonSlot / 2, mid);
    x += colonSlot;
  }
  minutes_->setPosition(x, mid);
  x += 2 * w;
  colon1_->setPosition(x + colonSlot / 2, mid);
  x += colonSlot;
  seconds_label_->setPosition(x, mid);
  x += 2 * w;
  // The short form takes 2 + 0.6 + 2 = 4.6 digit widths: two pairs and one colon slot.
  const float nominal = w * (hours_ ? 6.6f : 4.6f);
  // The fields are laid out from the left; a wider widget keeps them left-aligned in it.
  setSize(std::max(nominal, x), float(charHeight_));
}

void CHmsLayout::describe(stage::NodeDescription& out) const {
  Node::describe(out);
  out.kind = "Clock";
  // What the fields show (the long form stays once an hour was reached).
  out.text = (hours_ ? hours_->text() + ":" : std::string()) + minutes_->text() + ":" +
             seconds_label_->text();
  out.picture = digitPicture_;
}

}  // namespace shudu
