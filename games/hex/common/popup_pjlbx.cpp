/*
 * Builds a modal popup from a layout file and passes its button releases to one replaceable
 * handler. init puts up the dim, records in the store that a popup is open, then loads the panel
 * and wires its buttons. The popup never clears that record itself: whoever closes it, a handler
 * or the back key, must do so.
 */
#include "games/hex/common/popup_pjlbx.h"

#include "games/hex/common/pjlbx_common.h"
#include "games/hex/rules/hex_keys.h"
#include "platform/zorvane_ad.h"
#include "stage/data/kv_store.h"
#include "stage/director.h"
#include "stage/ui/button.h"
#include "stage/ui/image_view.h"
#include "stage/ui/layout_builder.h"

CommonPopupPjlbx* CommonPopupPjlbx::create(const char* name, const std::string& layoutFile, bool withVideoButton) {
  return stage::makeAutoreleased<CommonPopupPjlbx>(name, layoutFile, withVideoButton);
}

bool CommonPopupPjlbx::init(const char* name, const std::string& layoutFile, bool withVideoButton) {
  if (!initModal(name, stage::Color4B(0, 0, 0, kDimOpacity), "dim")) return false;
  auto& kv = stage::KeyValueStore::instance();
  kv.setBool(pjlbx::keys::kHasPopup, true);
  // The end-of-pass mark is used once: the first popup after it clears it and brings the
  // interstitial, later ones do not.
  if (kv.getBool(pjlbx::keys::kEndLayer, false)) {
    kv.setBool(pjlbx::keys::kEndLayer, false);
    ZorvaneAd::showInterstitial(1);
  }
  // A layout that does not load leaves panel_ null while init still succeeds, so the accessors
  // below return null and their callers must check.
  stage::Widget* layout = stage::loadLayout(layoutFile);
  if (layout) {
    layout->setTag(5);
    layout->setName("layer_widget");
    addChild(layout, 1);
    panel_ = stage::findWidgetByName(layout, "Panel_main");
    for (const char* button : {"Button_left", "Button_continue"})
      wireButton(stage::findWidgetAs<stage::Button>(layout, button));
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

void CommonPopupPjlbx::onButton(int tag) {
  pjlbx::playButtonSound();
  // The handler may remove this popup, as the video reward's does, so the sound comes first and
  // nothing may touch a member after this call.
  if (handler_) handler_(tag);
}

stage::Button* CommonPopupPjlbx::addButton(const std::string& picture, int tag, float x, float y) {
  auto* button = stage::Button::create(picture);
  // Without a panel the button is returned with no parent, tag or position.
  if (!button || !panel_) return button;
  button->setAnchor(0.5f, 0.5f);
  button->setPosition(x, y);
  button->setTag(tag);
  wireButton(button);
  panel_->addChild(button, 2);
  return button;
}

void CommonPopupPjlbx::addToPanel(stage::Node* node, float x, float y) {
  // Without a panel the node is not attached to anything and the call does nothing.
  if (!node || !panel_) return;
  node->setPosition(x, y);
  panel_->addChild(node, 2);
}

void CommonPopupPjlbx::setPicture(stage::ImageView* view, const std::string& picture) {
  if (view) view->setPicture(picture);
}
