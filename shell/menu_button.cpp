#include "shell/menu_button.h"

#include <utility>

#include "stage/input.h"
#include "stage/sprite.h"

namespace shell {

namespace {
const stage::Color3B kPressedTint(200, 200, 200);
}  // namespace

stage::Node* makeMenuButton(const std::string& picture, int tag, stage::Vec2 position,
                            std::function<void(int tag)> onRelease) {
  stage::Sprite* button = stage::Sprite::create(picture);
  button->setTag(tag);
  button->setPosition(position);
  stage::TouchListener* touch = stage::listenTouches(button, true);
  touch->onBegan = [button](const stage::Touch& t) {
    if (!button->containsWorldPoint(t.location)) return false;
    button->setColor(kPressedTint);
    return true;
  };
  touch->onMoved = [button](const stage::Touch& t) {
    button->setColor(button->containsWorldPoint(t.location) ? kPressedTint : stage::Color3B::white());
  };
  touch->onEnded = [button, fn = std::move(onRelease)](const stage::Touch& t) {
    button->setColor(stage::Color3B::white());
    if (button->containsWorldPoint(t.location) && fn) fn(button->tag());
  };
  touch->onCancelled = [button](const stage::Touch&) { button->setColor(stage::Color3B::white()); };
  return button;
}

}  // namespace shell
