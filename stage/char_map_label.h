#pragma once
// A number or short text drawn from a strip of glyph pictures of fixed size: the glyph of
// character c is cell (c - startChar) of the picture, counted left to right and then row by row.
// Characters outside the strip leave their cell empty. The label is as wide as the text times the
// cell width and one cell high.
#include <string>

#include "stage/node.h"
#include "stage/sprite_frame.h"

namespace stage {

class CharMapLabel : public Node {
 public:
  static CharMapLabel* create(const std::string& text, const std::string& picture, int itemWidth,
                              int itemHeight, char startChar);
  bool init() override;
  bool init(const std::string& text, const std::string& picture, int itemWidth, int itemHeight,
            char startChar);

  void setText(const std::string& text);
  const std::string& text() const { return text_; }
  const std::string& picture() const { return picture_; }
  int itemWidth() const { return itemWidth_; }
  int itemHeight() const { return itemHeight_; }
  // Extra design units between glyphs (negative packs them closer).
  void setSpacing(float s);

  // Cell of the picture (texture pixels, top-left origin) for a character; false when the
  // strip has no glyph for it.
  bool glyphRect(char c, Rect& out) const;
  // Where the glyph of the i-th character sits in the label (design units, bottom-left origin).
  Rect glyphPlace(size_t index) const;

  void draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) override;
  void describe(NodeDescription& out) const override;

 private:
  void relayout();
  std::string text_;
  std::string picture_;
  RefPtr<Texture> texture_;
  int itemWidth_ = 0, itemHeight_ = 0;
  char start_ = '0';
  float spacing_ = 0;
};

}  // namespace stage
