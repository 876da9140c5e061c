/*
 * Lays text out in cells of one fixed size and draws each character as a textured quad cut from a
 * grid picture. The setters store their value and call relayout(), which derives the node's size
 * and reports the change. At draw time glyphRect() picks the source cell in texture pixels and
 * glyphPlace() the target cell in label units. Text is handled byte by byte, so a multi-byte
 * character takes several cells.
 */
#include "stage/char_map_label.h"

#include <algorithm>

#include "stage/renderer.h"

namespace stage {

CharMapLabel* CharMapLabel::create(const std::string& text, const std::string& picture,
                                   int itemWidth, int itemHeight, char startChar) {
  auto* l = new CharMapLabel();
  l->init(text, picture, itemWidth, itemHeight, startChar);
  l->autorelease();
  return l;
}

bool CharMapLabel::init() { return init("", "", 0, 0, '0'); }

bool CharMapLabel::init(const std::string& text, const std::string& picture, int itemWidth,
                        int itemHeight, char startChar) {
  setAnchor(Vec2(0.5f, 0.5f));
  text_ = text;
  picture_ = picture;
  itemWidth_ = std::max(0, itemWidth);
  itemHeight_ = std::max(0, itemHeight);
  start_ = startChar;
  // Without a picture the label still gets its size from the text, but draw() returns at once.
  texture_ = picture.empty() ? nullptr : TextureCache::instance().get(picture);
  relayout();
  return true;
}

void CharMapLabel::setText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  relayout();
}

void CharMapLabel::setSpacing(float s) {
  spacing_ = s;
  relayout();
}

void CharMapLabel::relayout() {
  float n = float(text_.size());
  // Spacing falls only between glyphs: 3 characters of width 20 with spacing -2 give 60 - 4 = 56.
  // Strong negative spacing could push this below zero, hence the clamp in the next step.
  float w = n > 0 ? n * float(itemWidth_) + (n - 1) * spacing_ : 0;
  setSize(Size(std::max(0.f, w), float(itemHeight_)));
  changed();
}

bool CharMapLabel::glyphRect(char c, Rect& out) const {
  if (!texture_ || itemWidth_ <= 0 || itemHeight_ <= 0) return false;
  // Going through unsigned char keeps bytes above 127 positive where char is signed.
  int index = int(static_cast<unsigned char>(c)) - int(static_cast<unsigned char>(start_));
  int cols = texture_->width() / itemWidth_, rows = texture_->height() / itemHeight_;
  if (index < 0 || cols <= 0 || index >= cols * rows) return false;
  // With 10 columns, index 12 is column 2 of row 1.
  out = Rect(float((index % cols) * itemWidth_), float((index / cols) * itemHeight_),
             float(itemWidth_), float(itemHeight_));
  return true;
}

Rect CharMapLabel::glyphPlace(size_t index) const {
  return Rect(float(index) * (float(itemWidth_) + spacing_), 0, float(itemWidth_), float(itemHeight_));
}

void CharMapLabel::draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) {
  if (!texture_ || opacity == 0) return;
  float tw = float(texture_->width()), th = float(texture_->height());
  for (size_t i = 0; i < text_.size(); ++i) {
    Rect g;
    if (!glyphRect(text_[i], g)) continue;
    Rect p = glyphPlace(i);
    Vec2 q[4] = {world.apply({p.minX(), p.minY()}), world.apply({p.maxX(), p.minY()}),
                 world.apply({p.maxX(), p.maxY()}), world.apply({p.minX(), p.maxY()})};
    renderer.drawQuad(texture_.get(), q, Rect(g.minX() / tw, g.minY() / th, g.size.width / tw, g.size.height / th),
                      Color4B(color, opacity));
  }
}

void CharMapLabel::describe(NodeDescription& out) const {
  out.kind = "CharMapLabel";
  out.picture = picture_;
  out.text = text_;
}

}  // namespace stage
