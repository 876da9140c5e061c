/*
 * Shows a label as a widget. The label is held and drawn by hand rather than added as a child, and
 * the widget's size follows the label's: setters that can alter the extent call fitSize and then
 * changed(). The colour is kept here and mixed in while drawing.
 */
#include "stage/ui/text.h"

#include "stage/ui/picture_box.h"

namespace stage {

Text* Text::create(const std::string& text, float fontSize, const std::string& font) {
  return makeAutoreleased<Text>(text, fontSize, font);
}

bool Text::init() { return init("", 24, ""); }

bool Text::init(const std::string& text, float fontSize, const std::string& font) {
  if (!Widget::init()) return false;
  setAnchor(0.5f, 0.5f);
  label_ = font.empty() ? Label::create(text, fontSize) : Label::createWithFont(text, font, fontSize);
  if (!label_) return false;
  // Changes made through label() show as changes of this widget.
  label_->setDrawnBy(this);
  fitSize();
  return true;
}

Text::~Text() {
  // The label may outlive this widget through another reference and must not keep pointing at it.
  // It is null when init failed early.
  if (label_) label_->setDrawnBy(nullptr);
}

// Calls the base version on purpose: this class's setSize goes to setDimensions, which calls
// fitSize again and would never end.
void Text::fitSize() { Widget::setSize(label_->size()); }

void Text::setText(const std::string& text) {
  // An unchanged text skips the new layout and the redraw.
  if (text == label_->text()) return;
  label_->setText(text);
  fitSize();
  changed();
}

void Text::setFontSize(float size) {
  label_->setFontSize(size);
  fitSize();
  changed();
}

void Text::setTextColor(Color3B color) {
  textColor_ = color;
  changed();
}

void Text::setDimensions(Size dimensions) {
  label_->setDimensions(dimensions);
  fitSize();
  changed();
}

void Text::setAlignment(HAlign h, VAlign v) {
  label_->setHAlign(h);
  label_->setVAlign(v);
  changed();
}

void Text::draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) {
  // The inherited tint times the text's own colour; a widget that is not bright is darkened
  // further, white becoming 128 grey.
  Color3B tint = multiplyColor(color, textColor_);
  if (!isBright()) tint = multiplyColor(tint, kDimmedTint);
  // Not stretched, so the glyphs keep their proportions.
  drawCentredIn(label_.get(), renderer, world, size(), false, 1.f, opacity, tint);
}

void Text::describe(NodeDescription& out) const {
  Widget::describe(out);
  out.kind = "Text";
  out.text = label_->text();
}

}  // namespace stage
