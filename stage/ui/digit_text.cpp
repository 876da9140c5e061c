/*
 * Wraps a CharMapLabel as a widget: the label holds the text and picture, and this class takes
 * over its size, dims it when not bright and draws it centred. The label is painted from draw()
 * rather than added as a child, so setDrawnBy() ties its changes to the widget.
 */
#include "stage/ui/digit_text.h"

#include "stage/ui/picture_box.h"

namespace stage {

DigitText* DigitText::create(const std::string& text, const std::string& picture, int glyphWidth,
                             int glyphHeight, char startChar) {
  return makeAutoreleased<DigitText>(text, picture, glyphWidth, glyphHeight, startChar);
}

bool DigitText::init() { return init("", "", 1, 1, '0'); }

bool DigitText::init(const std::string& text, const std::string& picture, int glyphWidth,
                     int glyphHeight, char startChar) {
  if (!Widget::init()) return false;
  setAnchor(0.5f, 0.5f);
  label_ = CharMapLabel::create(text, picture, glyphWidth, glyphHeight, startChar);
  // Failing here leaves label_ null, which is why the destructor tests it.
  if (!label_) return false;
  // Changes made through label() show as changes of this widget.
  label_->setDrawnBy(this);
  Widget::setSize(label_->size());
  return true;
}

DigitText::~DigitText() {
  if (label_) label_->setDrawnBy(nullptr);
}

void DigitText::setText(const std::string& text) {
  if (text == label_->text()) return;
  label_->setText(text);
  // Read after the text is set, so the widget's size follows the new text.
  Widget::setSize(label_->size());
  changed();
}

void DigitText::draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) {
  Color3B tint = isBright() ? color : multiplyColor(color, kDimmedTint);
  drawCentredIn(label_.get(), renderer, world, size(), false, 1.f, opacity, tint);
}

void DigitText::describe(NodeDescription& out) const {
  Widget::describe(out);
  out.kind = "DigitText";
  out.picture = label_->picture();
  out.text = label_->text();
}

}  // namespace stage
