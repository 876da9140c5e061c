/*
 * Shows text through a CharMapLabel that it holds a reference to; the text and the picture name
 * are read back from that label, with no second copy kept here.
 */
#pragma once
// A number drawn from a strip of digit pictures, as a widget (level numbers, counters).
#include <string>

#include "stage/char_map_label.h"
#include "stage/ui/widget.h"

namespace stage {

class DigitText : public Widget {
 public:
  static DigitText* create(const std::string& text, const std::string& picture, int glyphWidth,
                           int glyphHeight, char startChar = '0');
  bool init() override;
  bool init(const std::string& text, const std::string& picture, int glyphWidth, int glyphHeight,
            char startChar);

  void setText(const std::string& text);
  // text() and picture() go straight through label_, so they need an init() that succeeded.
  const std::string& text() const { return label_->text(); }
  const std::string& picture() const { return label_->picture(); }
  CharMapLabel* label() const { return label_.get(); }

  void draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) override;
  void describe(NodeDescription& out) const override;

  ~DigitText() override;

 private:
  // Null until init() has made the label, and still null if that failed.
  RefPtr<CharMapLabel> label_;
};

}  // namespace stage
