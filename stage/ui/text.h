#pragma once
// A text in the system font (or a font file of the resources) as a widget. Without dimensions
// it is as large as its text; with them the text wraps at the width and is aligned inside.
#include <string>

#include "stage/label.h"
#include "stage/ui/widget.h"

namespace stage {

class Text : public Widget {
 public:
  static Text* create(const std::string& text = "", float fontSize = 24, const std::string& font = "");
  bool init() override;
  bool init(const std::string& text, float fontSize, const std::string& font);

  void setText(const std::string& text);
  const std::string& text() const { return label_->text(); }
  void setFontSize(float size);
  float fontSize() const { return label_->fontSize(); }
  void setTextColor(Color3B color);
  Color3B textColor() const { return textColor_; }
  // Size(0, 0) goes back to the size of the text.
  void setDimensions(Size dimensions);
  void setAlignment(HAlign h, VAlign v);
  // The label that draws the text (outline, bold).
  Label* label() const { return label_.get(); }

  // Same as setDimensions.
  void setSize(Size s) override { setDimensions(s); }

  void draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) override;
  void describe(NodeDescription& out) const override;

  ~Text() override;

 private:
  void fitSize();
  RefPtr<Label> label_;
  Color3B textColor_ = Color3B::white();
};

}  // namespace stage
