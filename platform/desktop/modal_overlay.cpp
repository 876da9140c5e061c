#include "platform/desktop/modal_overlay.h"

#include <utility>

#include "stage/director.h"
#include "stage/input.h"
#include "stage/layer.h"

namespace platform::desktop {

bool ModalOverlay::open(const std::string& name, stage::Color4B dim, TapHandler onTap,
                        std::function<void()> onBack) {
  if (isOpen()) return false;
  auto& director = stage::Director::instance();
  // The dim colour sits in its own layer below the content: a layer's opacity cascades, so the
  // dialog itself must not be a child of the translucent colour.
  auto* layer = stage::Layer::create();
  layer->setName(name);
  layer->addChild(stage::LayerColor::create(dim), -1);
  director.overlay()->addChild(layer, 50);
  layer_ = layer;

  // Asked before every listener of the scene and swallowing, so nothing beneath hears a touch.
  auto* listener = stage::TouchListener::create();
  listener->setSwallow(true);
  listener->onBegan = [](const stage::Touch&) { return true; };
  listener->onEnded = [handler = std::move(onTap)](const stage::Touch& t) {
    if (handler) handler(t.location);
  };
  director.input().addFixedTouchListener(listener, -1000);
  listener_ = listener;

  // The overlay is in front of the scene, so its key listener hears the back key first.
  auto* keys = stage::listenKeys(layer);
  keys->setSwallow(true);
  keys->onReleased = [back = std::move(onBack)](stage::Key k) {
    if (k == stage::Key::Back && back) back();
  };
  return true;
}

void ModalOverlay::close() {
  if (listener_) stage::Director::instance().input().removeTouchListener(listener_.get());
  if (layer_) layer_->removeFromParent();
  // Released after the dispatch that may be running ends; the engine keeps the listener alive
  // until then.
  listener_.reset();
  layer_.reset();
}

bool ModalOverlay::isOpen() const { return layer_ && layer_->parent() != nullptr; }

ModalOverlay::~ModalOverlay() = default;

bool hits(stage::Node* node, stage::Vec2 world) { return node && node->isVisibleInTree() && node->containsWorldPoint(world); }

}  // namespace platform::desktop
