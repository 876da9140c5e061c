/*
 * Offers a game item and hands the player's answer to one of two callbacks. getInstance() finds or
 * makes the dialog of a parent, init() wires both buttons to close(), and showGameItem() fills in
 * the texts, stores the callbacks and makes the dialog visible. close() only hides it, so the same
 * object serves the next offer.
 */
#include "games/plusone/dialogs/game_item_ui.h"

#include "framework/my_user_helper.h"
#include "games/plusone/rules/game_items.h"
#include "shell/language.h"
#include "stage/input.h"
#include "stage/ui/button.h"
#include "stage/ui/image_view.h"
#include "stage/ui/layout_builder.h"
#include "stage/ui/text.h"
#include "util/pub_string.h"

namespace plusone {

// The parent's child list is the only record of the dialog: once it is removed from there, the
// next call makes a new one. A null parent gives null.
N2048_GameItemUI* N2048_GameItemUI::getInstance(stage::Node* parent) {
  if (!parent) return nullptr;
  if (auto* existing = dynamic_cast<N2048_GameItemUI*>(parent->childByName(kName))) return existing;
  auto* dialog = stage::makeAutoreleased<N2048_GameItemUI>();
  if (!dialog) return nullptr;
  dialog->setPosition(0, 0);
  parent->addChild(dialog, kZ, kName);
  return dialog;
}

bool N2048_GameItemUI::init() {
  if (!stage::Layer::init()) return false;
  setVisible(false);
  stage::guardAsModal(this);
  root_ = stage::loadLayout("GameItemLayer.json");
  if (!root_) return true;  // logged by the reader; the dialog stays empty
  addChild(root_);
  if (auto* memo = stage::findWidgetByName(root_, "txt_item_memo")) memo->setVisible(false);
  // Chinese systems get the Chinese button pictures, every other language the English ones.
  const bool chinese = std::string(PUB_GetSysLanguageStr()).rfind("zh", 0) == 0;
  if (auto* ok = stage::findWidgetAs<stage::Button>(root_, "btn_ok")) {
    ok->setNormalPicture(chinese ? "item_btn_shiyong_zh.png" : "item_btn_shiyong_en.png");
    ok->setOnClick([this](stage::Widget*) { close(true); });
  }
  if (auto* cancel = stage::findWidgetAs<stage::Button>(root_, "btn_cancel")) {
    cancel->setNormalPicture(chinese ? "item_btn_quxiao_zh.png" : "item_btn_quxiao_en.png");
    cancel->setOnClick([this](stage::Widget*) { close(false); });
  }
  return true;
}

void N2048_GameItemUI::showGameItem(const GameItem& item, const std::string& priceText, Action onUse,
                                    Action onCancel) {
  // A label the layout does not have is skipped.
  auto set = [this](const char* name, const std::string& text) {
    if (auto* t = stage::findWidgetAs<stage::Text>(root_, name)) t->setText(text);
  };
  if (root_) {
    set("txt_item_title", item.name);
    set("txt_item_info", item.description);
    set("txt_item_memo", item.note);
    set("txt_item_price", priceText);
    set("txt_user_gold", PUB_strformat("%d", ns_common::MyUserHelper::getInstance()->getTotalUserGold()));
    // An item without a picture leaves the image as it is.
    if (auto* image = stage::findWidgetAs<stage::ImageView>(root_, "img_item"); image && !item.picture.empty())
      image->setPicture(item.picture);
  }
  onUse_ = std::move(onUse);
  onCancel_ = std::move(onCancel);
  setVisible(true);
}

void N2048_GameItemUI::close(bool use) {
  setVisible(false);
  // Taken out first: the action may open this dialog again with new actions.
  Action action = std::move(use ? onUse_ : onCancel_);
  // A moved-from std::function may still hold something, so both are emptied by hand. This also
  // drops the action that was not chosen, and with it whatever it captured.
  onUse_ = nullptr;
  onCancel_ = nullptr;
  if (action) action();
}

}  // namespace plusone
