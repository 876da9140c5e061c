/*
 * Builds the common ground of the pass popups: init sets up the dialog frame and keeps the tap
 * handler, then addKey and addText fill the popup with pictures and words. Which popup it is, and
 * what a tap means, is left to whoever creates it.
 */
#include "games/starlink/game/star_link_popup.h"

#include "games/starlink/common/star_common.h"
#include "stage/director.h"
#include "stage/label.h"
#include "stage/ui/button.h"

bool StarLinkPopup::init(const char* name, OnKey onKey) {
  const stage::Size visible = stage::Director::instance().designSize();
  // The dim stays unnamed, as it always was in these layers' trees.
  if (!initFrame(name, kDimOpacity, "starLinkEndLayer/vitualBac.png", kPanelName, visible.height / 2, ""))
    return false;
  // Reached only once the frame is up, so a failed init leaves no handler, and onButton ignores
  // taps without one.
  onKey_ = std::move(onKey);
  return true;
}

// The text is a sibling of the key, one order higher at the same point, so hiding or moving the
// returned key leaves its text behind.
stage::Button* StarLinkPopup::addKey(stage::Node* parent, int tag, const char* picture, const char* label,
                                     const std::string& textKey, float x, float y) {
  auto* key = stage::Button::create(picture);
  key->setAnchor(0.5f, 0.5f);
  key->setPosition(x, y);
  key->setTag(tag);
  key->setName(std::string("star_popup_btn_") + std::to_string(tag));
  wireButton(key);
  parent->addChild(key, 3);
  if (label) {
    auto* text = stage::Label::create(starlink::Text(textKey), 32);
    text->setName(label);
    text->setTextColor(stage::Color4B(255, 255, 255, 255));
    text->setAnchor(0.5f, 0.5f);
    text->setPosition(x, y);
    parent->addChild(text, 4);
  }
  return key;
}

stage::Label* StarLinkPopup::addText(stage::Node* parent, const std::string& name, const std::string& text, float x,
                                     float y, float size) {
  auto* label = stage::Label::create(text, size);
  label->setName(name);
  label->setTextColor(stage::Color4B(90, 70, 150, 255));
  label->setAnchor(0.5f, 0.5f);
  label->setPosition(x, y);
  parent->addChild(label, 4);
  return label;
}
