#pragma once
// A push button: a normal, a pressed and a disabled picture, an optional title, and a click when
// the finger is lifted on it.
//
// Looks: pressed shows the pressed picture (or the normal one a little larger when there is
// none). A button that is not bright looks dimmed: the disabled picture when it has one, else
// the normal picture in grey. A disabled button takes no touches and shows the disabled picture
// when it has one (else it keeps its look, so a locked level can show its own picture). The
// button is as large as its normal picture unless given a size, then the pictures stretch.
#include <string>

#include "stage/label.h"
#include "stage/sprite.h"
#include "stage/ui/widget.h"

namespace stage {

class Button : public Widget {
 public:
  static Button* create();
  static Button* create(const std::string& normal, const std::string& pressed = "",
                        const std::string& disabled = "");
  bool init() override;
  bool init(const std::string& normal, const std::string& pressed, const std::string& disabled);

  // Empty names leave that look to the rules above.
  void setPictures(const std::string& normal, const std::string& pressed = "",
                   const std::string& disabled = "");
  void setNormalPicture(const std::string& name);
  void setPressedPicture(const std::string& name);
  void setDisabledPicture(const std::string& name);
  const std::string& normalPicture() const { return normalName_; }
  const std::string& pressedPicture() const { return pressedName_; }
  const std::string& disabledPicture() const { return disabledName_; }

  void setTitleText(const std::string& text);
  const std::string& titleText() const { return titleText_; }
  void setTitleFontSize(float size);
  void setTitleColor(Color3B color);
  // The title label, made on first use (for fonts and outlines).
  Label* titleLabel();

  // A size of its own: the pictures stretch to it. Size() resets to the normal picture's size.
  void setSize(Size s) override;
  void useNaturalSize();

  // The picture shown now, as a resource name (for tests and the tree dump).
  const std::string& shownPicture() const;

  void draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) override;
  void describe(NodeDescription& out) const override;

  ~Button() override;

 protected:
  void stateChanged() override { changed(); }

 private:
  void fitSize();
  Sprite* shownSprite(bool& zoom, bool& grey) const;

  RefPtr<Sprite> normal_, pressed_, disabled_;
  std::string normalName_, pressedName_, disabledName_;
  RefPtr<Label> title_;
  std::string titleText_;
  float titleSize_ = 24;
  Color3B titleColor_ = Color3B::white();
  bool explicitSize_ = false;
};

}  // namespace stage
