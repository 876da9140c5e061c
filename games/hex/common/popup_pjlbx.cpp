#include "games/hex/common/popup_pjlbx.h"

#include "games/hex/common/pjlbx_common.h"
#include "games/hex/rules/hex_keys.h"
#include "platform/zorvane_ad.h"
#include "stage/data/kv_store.h"
#include "stage/director.h"
#include "stage/input.h"
#include "stage/ui/button.h"
#include "stage/ui/image_view.h"
#include "stage/ui/layout_builder.h"

bool BasePopupPjlbx::init() {
  if (!stage::Layer::init()) return false;
  const stage::Size visible = stage::Director::instance().designSize();
  setSize(visible);
  dim_ = stage::LayerColor::create(stage::Color4B(0, 0, 0, 0), visible);
  dim_->setName("dim");
  addChild(dim_, 0);
  // Modal: every touch stops here.
  stage::TouchListener* guard = stage::listenTouches(this, true);
  guard->setModal(true);
  guard->onBegan = [](const stage::Touch&) { return true; };
  return true;
}

void BasePopupPjlbx::setDimOpacity(uint8_t opacity) {
  if (dim_) dim_->setOpacity(opacity);
}

CommonPopupPjlbx* CommonPopupPjlbx::create(const std::string& layoutFile, bool withVideoButton) {
  return stage::makeAutoreleased<CommonPopupPjlbx>(layoutFile, withVideoButton);
}

bool CommonPopupPjlbx::init(const std::string& layoutFile, bool withVideoButton) {
  if (!BasePopupPjlbx::init()) return false;
  auto& kv = stage::KeyValueStore::instance();
  kv.setBool(pjlbx::keys::kHasPopup, true);
  setDimOpacity(192);
  if (kv.getBool(pjlbx::keys::kEndLayer, false)) {
    kv.setBool(pjlbx::keys::kEndLayer, false);
    ZorvaneAd::showInterstitial(1);
  }
  stage::Widget* layout = stage::loadLayout(layoutFile);
  if (layout) {
    layout->setTag(5);
    layout->setName("layer_widget");
    addChild(layout, 1);
    panel_ = stage::findWidgetByName(layout, "Panel_main");
    for (const char* name : {"Button_left", "Button_continue"})
      if (auto* b = stage::findWidgetAs<stage::Button>(layout, name)) wire(b);
  }
  if (withVideoButton) {
    const stage::Size visible = stage::Director::instance().designSize();
    ZorvaneAd::createVideoPalyBtn(this, "gameLayer/watchVideo.png",
                                  stage::Vec2(visible.width - 120, visible.height - 500), 3, 0,
                                  watchVideoCallback);
  }
  return true;
}

stage::ImageView* CommonPopupPjlbx::title() const {
  return panel_ ? stage::findWidgetAs<stage::ImageView>(panel_, "Image_title") : nullptr;
}
stage::ImageView* CommonPopupPjlbx::message() const {
  return panel_ ? stage::findWidgetAs<stage::ImageView>(panel_, "Image_message") : nullptr;
}
stage::Button* CommonPopupPjlbx::leftButton() const {
  return panel_ ? stage::findWidgetAs<stage::Button>(panel_, "Button_left") : nullptr;
}
stage::Button* CommonPopupPjlbx::continueButton() const {
  return panel_ ? stage::findWidgetAs<stage::Button>(panel_, "Button_continue") : nullptr;
}

void CommonPopupPjlbx::wire(stage::Button* button) {
  button->setOnClick([this](stage::Widget* sender) {
    pjlbx::playButtonSound();
    if (handler_) handler_(sender->tag());
  });
}

stage::Button* CommonPopupPjlbx::addButton(const std::string& picture, int tag, float x, float y) {
  auto* button = stage::Button::create(picture);
  if (!button || !panel_) return button;
  button->setAnchor(0.5f, 0.5f);
  button->setPosition(x, y);
  button->setTag(tag);
  wire(button);
  panel_->addChild(button, 2);
  return button;
}

void CommonPopupPjlbx::addToPanel(stage::Node* node, float x, float y) {
  if (!node || !panel_) return;
  node->setPosition(x, y);
  panel_->addChild(node, 2);
}

void CommonPopupPjlbx::setPicture(stage::ImageView* view, const std::string& picture) {
  if (view) view->setPicture(picture);
}
