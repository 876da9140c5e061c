/*
 * Shows the hint shop as a modal layer and trades gold for hints. init builds one row for each
 * entry of the offer table, and the tag on a row's key leads buy back to the offer. Gold is held
 * by the user profile and hints by the star link store; the layer keeps no copy of either and
 * reads the balance anew when it has to show it. The owner hears of purchases and of the closing
 * through two hooks, and either may be unset.
 */
#include "games/starlink/shop/star_link_shop_layer.h"

#include "framework/my_user_helper.h"
#include "games/starlink/common/star_common.h"
#include "games/starlink/rules/star_progress.h"
#include "platform/zorvane_common.h"
#include "stage/director.h"
#include "stage/input.h"
#include "stage/label.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"

namespace {

// Adds a centred label at order 4, above the cards (2) and the buy keys (3). This is not
// starlink::Text, which buy uses to fetch a message by its key.
stage::Label* Text(stage::Node* parent, const std::string& name, const std::string& text, float x, float y,
                   float size, stage::Color4B colour = stage::Color4B(90, 70, 150, 255)) {
  auto* label = stage::Label::create(text, size);
  label->setName(name);
  label->setTextColor(colour);
  label->setAnchor(0.5f, 0.5f);
  label->setPosition(x, y);
  parent->addChild(label, 4);
  return label;
}

}  // namespace

StarLinkShopLayer* StarLinkShopLayer::createLayer(int) { return stage::makeAutoreleased<StarLinkShopLayer>(); }

bool StarLinkShopLayer::init() {
  const stage::Size visible = stage::Director::instance().designSize();
  if (!stage::Layer::init()) return false;
  setSize(visible);
  setName(starlink::kShopLayerName);
  setTag(1);
  stage::guardAsModal(this);
  auto* bac = stage::Sprite::create(starlink::kBackground);
  bac->setPosition(visible.width / 2, visible.height / 2);
  addChild(bac, 0);
  auto* widget = stage::Node::create();
  widget->setName("star_link_shop_widget");
  addChild(widget, 1);
  auto* title = stage::Sprite::create("starLinkShopLayer/imgTitle.png");
  title->setPosition(360, 1100);
  widget->addChild(title, 2);
  // The balance, so the player sees what the offers cost against what there is.
  auto* balance = stage::Sprite::create("starLinkGameSceneUI/imgGoldBottom.png");
  balance->setPosition(360, 990);
  widget->addChild(balance, 2);
  Text(widget, "star_shop_gold", "", 378, 990, 34);
  // Fills the label created empty just above. refreshGold finds it by name through the widget, so
  // both must already be attached here.
  refreshGold();
  auto* close = stage::Button::create("starLinkShopLayer/btnClose.png");
  close->setName("star_shop_close");
  close->setTag(kTagClose);
  close->setAnchor(0.5f, 0.5f);
  close->setPosition(640, 1200);
  close->setOnClick([this](stage::Widget*) {
    starlink::PlayButtonSound();
    // Inside init the name close means the button variable, so the method has to be called through
    // this.
    this->close();
  });
  widget->addChild(close, 3);
  // Node names for the prices, taken in table order by i; the array needs at least as many names
  // as kShopOffers has entries.
  const char* priceLabels[] = {"Label_useGoldNum", "Label_useGoldNum_0"};
  float y = 820;
  int i = 0;
  for (const auto& offer : starlink::kShopOffers) {
    auto* card = stage::Sprite::create("starLinkShopLayer/imgOffer.png");
    card->setPosition(360, y);
    widget->addChild(card, 2);
    auto* hint = stage::Sprite::create("starLinkShopLayer/imgHint.png");
    hint->setPosition(150, y);
    widget->addChild(hint, 3);
    Text(widget, "star_shop_hints_" + std::to_string(offer.tag), "× " + std::to_string(offer.hints), 270, y, 44);
    auto* key = stage::Button::create("starLinkShopLayer/btnBuy.png");
    key->setName("star_shop_buy_" + std::to_string(offer.tag));
    key->setTag(offer.tag);
    key->setAnchor(0.5f, 0.5f);
    key->setPosition(530, y);
    // The tag is read from the clicked widget, so the handler holds no reference to the loop's
    // offer.
    key->setOnClick([this](stage::Widget* w) {
      starlink::PlayButtonSound();
      buy(w->tag());
    });
    widget->addChild(key, 3);
    auto* coin = stage::Sprite::create("starLinkShopLayer/imgBuyCoin.png");
    coin->setPosition(485, y);
    widget->addChild(coin, 4);
    Text(widget, priceLabels[i++], std::to_string(offer.price), 555, y, 36, stage::Color4B(255, 255, 255, 255));
    // Rows go downward: the first offer sits at 820, the second at 580.
    y -= 240;
  }
  return true;
}

// An unknown tag does nothing, and too little gold only shows a message. The balance may equal the
// price: at a price of 12, a balance of 12 buys and a balance of 11 does not.
void StarLinkShopLayer::buy(int tag) {
  const starlink::ShopOffer* offer = starlink::OfferOfTag(tag);
  if (!offer) return;
  auto* profile = ns_common::MyUserHelper::getInstance();
  if (profile->getTotalUserGold() < offer->price) {
    zorvane::common::showToast(starlink::Text("star_link_has_not_enough_gold"));
    return;
  }
  profile->changeUserGold(-offer->price);
  auto& store = starlink::Store();
  starlink::AddHints(store, offer->hints);
  refreshGold();
  // Called after both the gold and the hints have changed, so a listener that reads them again
  // gets the values after the purchase.
  if (onBought_) onBought_();
  zorvane::common::showToast(starlink::Text("star_link_change_success"));
}

// Looks the label up by its names instead of keeping a pointer; if either node is absent, the call
// does nothing.
void StarLinkShopLayer::refreshGold() {
  stage::Node* widget = childByName("star_link_shop_widget");
  auto* label = widget ? dynamic_cast<stage::Label*>(widget->childByName("star_shop_gold")) : nullptr;
  if (label) label->setText(std::to_string(ns_common::MyUserHelper::getInstance()->getTotalUserGold()));
}

void StarLinkShopLayer::close() {
  // The hook goes first: removing the shop may end this object.
  if (onClosed_) onClosed_();
  removeFromParent();
}
