/*
 * Makes a picture button whose click handler owns the caller's callback and passes it the tag read
 * at click time; an empty callback is ignored.
 */
#include "shell/menu_button.h"

#include <utility>

#include "stage/ui/button.h"

namespace shell {

stage::Node* makeMenuButton(const std::string& picture, int tag, stage::Vec2 position,
                            std::function<void(int tag)> onRelease) {
  stage::Button* button = stage::Button::create(picture);
  button->setTag(tag);
  button->setPosition(position);
  button->setOnClick([fn = std::move(onRelease)](stage::Widget* sender) {
    if (fn) fn(sender->tag());
  });
  return button;
}

}  // namespace shell
