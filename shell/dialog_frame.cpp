#include "shell/dialog_frame.h"

#include "stage/director.h"
#include "stage/input.h"
#include "stage/label.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"

namespace shell {

bool DialogFrame::initModal(const char* name, stage::Color4B dimColour, const char* dimName) {
  if (!stage::Layer::init()) return false;
  const stage::Size visible = stage::Director::instance().designSize();
  setName(name);
  setSize(visible);
  // The dim is a layer of its own: opacity cascades, and the box must stay opaque.
  stage::LayerColor* dim = stage::LayerColor::create(dimColour, visible);
  dim->setName(dimName);
  addChild(dim, 0);
  stage::guardAsModal(this);
  return true;
}

bool DialogFrame::initFrame(const char* name, uint8_t dimOpacity, const std::string& boxPicture, const char* boxName,
                            float boxY, const char* dimName) {
  if (!initModal(name, stage::Color4B(0, 0, 0, dimOpacity), dimName)) return false;
  const stage::Size visible = stage::Director::instance().designSize();
  box_ = stage::Sprite::create(boxPicture);
  box_->setAnchor(0.5f, 0.5f);
  box_->setName(boxName);
  box_->setPosition(visible.width / 2, boxY);
  addChild(box_, 1);
  return true;
}

DialogFrame* DialogFrame::Front(const stage::Node* parent) {
  if (!parent) return nullptr;
  const auto& children = parent->children();  // drawing order: the front one comes last
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (auto* dialog = dynamic_cast<DialogFrame*>(*it); dialog && !dialog->closing()) return dialog;
  return nullptr;
}

stage::Button* DialogFrame::addBoxButton(const std::string& picture, int tag, float x, float y,
                                         const std::string& name) {
  auto* button = stage::Button::create(picture);
  button->setAnchor(0.5f, 0.5f);
  button->setPosition(x, y);
  button->setTag(tag);
  button->setName(name);
  wireButton(button);
  box_->addChild(button, 2);
  return button;
}

void DialogFrame::wireButton(stage::Button* button) {
  if (!button) return;
  button->setOnClick([this](stage::Widget* sender) {
    if (!closing_) onButton(sender->tag());
  });
}

stage::Sprite* DialogFrame::addBoxPicture(const std::string& picture, float x, float y, const std::string& name) {
  auto* sprite = stage::Sprite::create(picture);
  sprite->setAnchor(0.5f, 0.5f);
  sprite->setPosition(x, y);
  sprite->setName(name);
  box_->addChild(sprite, 1);
  return sprite;
}

stage::Label* DialogFrame::addBoxText(const std::string& text, float size, float x, float y, float wrapWidth,
                                      const std::string& name, stage::Color3B colour) {
  auto* label = stage::Label::create(text, size, stage::Size(wrapWidth, 0), stage::HAlign::Center);
  label->setAnchor(0.5f, 0.5f);
  label->setPosition(x, y);
  label->setColor(colour);
  label->setName(name);
  box_->addChild(label, 1);
  return label;
}

}  // namespace shell
