/*
 * Renders a string to a white texture, with a second one for an outline, and draws them as tinted
 * quads. Setters that change the shape of the text run rebuild, which renders again and works out
 * the node's size and the text's place in it; draw only uses the stored results. Colour and
 * opacity are applied at drawing, so changing them costs no new render.
 */
#include "stage/label.h"

#include <SDL_ttf.h>

#include <cmath>

#include "stage/font_cache.h"
#include "stage/renderer.h"
#include "stage/text_wrap.h"
#include "util/log.h"

namespace stage {

Label* Label::create(const std::string& text, float fontSize, Size dimensions, HAlign h, VAlign v) {
  return createWithFont(text, "", fontSize, dimensions, h, v);
}

Label* Label::createWithFont(const std::string& text, const std::string& fontFile, float fontSize,
                             Size dimensions, HAlign h, VAlign v) {
  auto* l = new Label();
  l->init(text, fontFile, fontSize, dimensions, h, v);
  l->autorelease();
  return l;
}

bool Label::init() { return init("", "", 24, Size(), HAlign::Left, VAlign::Top); }

bool Label::init(const std::string& text, const std::string& fontFile, float fontSize,
                 Size dimensions, HAlign h, VAlign v) {
  setAnchor(Vec2(0.5f, 0.5f));
  text_ = text;
  fontFile_ = fontFile;
  fontSize_ = fontSize;
  dimensions_ = dimensions;
  hAlign_ = h;
  vAlign_ = v;
  rebuild();
  return true;
}

void Label::setText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  rebuild();
}

void Label::setFontSize(float size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  rebuild();
}

void Label::setDimensions(Size d) {
  dimensions_ = d;
  rebuild();
}

void Label::setHAlign(HAlign h) {
  hAlign_ = h;
  rebuild();
}

void Label::setVAlign(VAlign v) {
  vAlign_ = v;
  rebuild();
}

void Label::setTextColor(Color4B c) {
  setColor(Color3B(c.r, c.g, c.b));
  setOpacity(c.a);
}

void Label::setOutline(Color4B color, int width) {
  outlineColor_ = color;
  outlineWidth_ = std::max(0, width);
  rebuild();
}

void Label::setBold(bool bold) {
  bold_ = bold;
  rebuild();
}

namespace {
SDL_Surface* renderText(TTF_Font* font, const std::string& text, int wrapWidth, HAlign align) {
  // The alignment is state of a font shared with other labels, so it is set before each render.
  TTF_SetFontWrappedAlign(font, align == HAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                : align == HAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                          : TTF_WRAPPED_ALIGN_RIGHT);
  SDL_Color white{255, 255, 255, 255};
  // Wrapping at 0 breaks only at newlines.
  return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, Uint32(std::max(0, wrapWidth)));
}
}  // namespace

void Label::rebuild() {
  // Dropped first, so empty text, a missing font or a failed render leaves nothing to draw.
  glyphs_.reset();
  outline_.reset();
  changed();
  int size = int(std::lround(fontSize_));
  FontKey key{fontFile_, size, bold_, 0};
  TTF_Font* font = openFont(key);
  if (!font && !fontFile_.empty()) {
    // The path stays cleared in key, so the outline below opens the same fallback font.
    key.path.clear();
    font = openFont(key);
  }
  Size textSize;
  if (font && !text_.empty()) {
    const int width = dimensions_.width > 0 ? int(dimensions_.width) : 0;
    const WrappedText wrapped = wrapForDrawing(font, text_, width);
    const int wrap = wrapped.wrapWidth;
    SDL_Surface* s = renderText(font, wrapped.text, wrap, hAlign_);
    if (s) {
      glyphs_ = Texture::createFromSurface(s, "");
      textSize = glyphs_->size();
    } else {
      TLOGW("stage", "text cannot be drawn: %s", TTF_GetError());
    }
    if (glyphs_ && outlineWidth_ > 0) {
      key.outline = outlineWidth_;
      // The outline font adds outlineWidth_ on both sides, so a wrap of 200 with an outline of 3
      // becomes 206; a wrap of 0 stays 0, or text without a set width would start to wrap.
      if (TTF_Font* of = openFont(key)) {
        // The outline follows the glyphs' lines.
        if (SDL_Surface* o = renderText(of, wrapped.text, wrap > 0 ? wrap + 2 * outlineWidth_ : 0, hAlign_))
          outline_ = Texture::createFromSurface(o, "");
      }
    }
  } else if (font) {
    // Empty text keeps one line's height, so the node does not collapse vertically.
    textSize = Size(0, float(TTF_FontHeight(font)));
  }
  Size box = textSize;
  // A given dimension wins on its own axis, even when the text is larger; the offsets below can
  // then turn negative.
  if (dimensions_.width > 0) box.width = dimensions_.width;
  if (dimensions_.height > 0) box.height = dimensions_.height;
  float x = 0, y = 0;
  if (hAlign_ == HAlign::Center) x = (box.width - textSize.width) / 2;
  if (hAlign_ == HAlign::Right) x = box.width - textSize.width;
  // y points up from the box's lower edge: 30 units of text in a box of 100 sit at 70 for Top and
  // at 35 for Center.
  if (vAlign_ == VAlign::Top) y = box.height - textSize.height;
  if (vAlign_ == VAlign::Center) y = (box.height - textSize.height) / 2;
  textOffset_ = Vec2(std::round(x), std::round(y));
  setSize(box);
}

void Label::draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) {
  if (!glyphs_ || opacity == 0) return;
  auto quad = [&](Texture* t, Vec2 at, Color4B c) {
    float w = float(t->width()), h = float(t->height());
    Vec2 q[4] = {world.apply(at), world.apply(at + Vec2(w, 0)), world.apply(at + Vec2(w, h)),
                 world.apply(at + Vec2(0, h))};
    renderer.drawQuad(t, q, Rect(0, 0, 1, 1), c);
  };
  if (outline_) {
    // The outline texture is larger by o on each side, so it starts o lower and further left for
    // the glyphs to line up. Its alpha is scaled by the label's opacity: 128 and 128 give 64.
    float o = float(outlineWidth_);
    quad(outline_.get(), textOffset_ - Vec2(o, o),
         Color4B(outlineColor_.r, outlineColor_.g, outlineColor_.b,
                 uint8_t(outlineColor_.a * opacity / 255)));
  }
  quad(glyphs_.get(), textOffset_, Color4B(color, opacity));
}

void Label::describe(NodeDescription& out) const {
  out.kind = "Label";
  out.text = text_;
}

void Label::setSystemFontLocale(const std::string& locale) {
  std::string l = locale;
  for (auto& ch : l) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  // A locale not matched below, English included, gets this face.
  int face = 2;  // simplified Chinese
  // The language must be a prefix, and hant is tested before hk, so "zh-Hant-HK" gets face 3 and
  // "zh-HK" face 4.
  if (l.rfind("ja", 0) == 0) face = 0;
  else if (l.rfind("ko", 0) == 0) face = 1;
  else if (l.rfind("zh", 0) == 0 && (l.find("tw") != std::string::npos || l.find("hant") != std::string::npos)) face = 3;
  else if (l.rfind("zh", 0) == 0 && (l.find("hk") != std::string::npos || l.find("mo") != std::string::npos)) face = 4;
  setSystemFontFace(face);
}

const std::string& Label::systemFontPath() { return systemFontFile(); }

}  // namespace stage
