#pragma once
// Text in the system font: one CJK-capable face that covers Latin, Chinese and Japanese, so a
// label never needs to know its language. The text is drawn as white glyphs tinted by the
// node's colour, so changing the colour or fading costs nothing. A label's size is the size of
// its text, or its fixed dimensions when it has them (then the text wraps at the width and is
// aligned inside).
#include <string>

#include "stage/node.h"
#include "stage/texture.h"

namespace stage {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

class Label : public Node {
 public:
  // dimensions 0 x 0: the label takes the size of its text (one line unless it holds '\n');
  // width only (height 0): wraps at the width, height follows the text.
  static Label* create(const std::string& text, float fontSize, Size dimensions = Size(),
                       HAlign h = HAlign::Left, VAlign v = VAlign::Top);
  // A TrueType/OpenType file from the resources; when it cannot be opened the system font is
  // used instead (and the file is logged once).
  static Label* createWithFont(const std::string& text, const std::string& fontFile,
                               float fontSize, Size dimensions = Size(), HAlign h = HAlign::Left,
                               VAlign v = VAlign::Top);
  bool init() override;
  bool init(const std::string& text, const std::string& fontFile, float fontSize, Size dimensions,
            HAlign h, VAlign v);

  void setText(const std::string& text);
  const std::string& text() const { return text_; }
  void setFontSize(float size);
  float fontSize() const { return fontSize_; }
  void setDimensions(Size d);
  Size dimensions() const { return dimensions_; }
  void setHAlign(HAlign h);
  void setVAlign(VAlign v);
  HAlign hAlign() const { return hAlign_; }
  VAlign vAlign() const { return vAlign_; }
  // Colour and opacity in one call (the node's colour and opacity).
  void setTextColor(Color4B c);
  // An outline of the given width in design units around the glyphs (0: none).
  void setOutline(Color4B color, int width);
  void setBold(bool bold);

  void draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) override;
  void describe(NodeDescription& out) const override;

  // Which face of the system font collection to use, chosen from a locale string ("zh_CN",
  // "ja_JP", ...) so Han characters take the regional shapes readers expect.
  static void setSystemFontLocale(const std::string& locale);
  // Path of the system font file (empty when none is installed).
  static const std::string& systemFontPath();

 protected:
  void rebuild();
  std::string text_;
  std::string fontFile_;
  float fontSize_ = 24;
  Size dimensions_;
  HAlign hAlign_ = HAlign::Left;
  VAlign vAlign_ = VAlign::Top;
  Color4B outlineColor_;
  int outlineWidth_ = 0;
  bool bold_ = false;
  RefPtr<Texture> glyphs_;   // white text
  RefPtr<Texture> outline_;  // white outline, tinted with outlineColor_
  Vec2 textOffset_;          // where the rasterised text sits inside the label (bottom-left)
};

}  // namespace stage
