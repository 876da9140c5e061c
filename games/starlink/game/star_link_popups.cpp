/*
 * Puts the end, stop, hint and shop layers over a pass and takes them away again. They are added
 * to the parent of the game node, as its siblings, and no pointer to an open one is kept: the
 * scene's children, looked up by name, are the only record of what is showing. Attach has to come
 * first, since without a game node there is no scene and every call does nothing. Taps on the end,
 * stop and hint keys leave through the handler given there, while the shop gets two hooks of its
 * own.
 */
#include "games/starlink/game/star_link_popups.h"

#include <string>
#include <utility>

#include "framework/my_user_helper.h"
#include "framework/rating/game_reputation_layer.h"
#include "games/starlink/common/star_common.h"
#include "games/starlink/game/star_game_keys.h"
#include "games/starlink/game/star_link_popup.h"
#include "games/starlink/rules/star_progress.h"
#include "shell/keys_hint.h"
#include "games/starlink/shop/star_link_shop_layer.h"
#include "platform/pub_host.h"
#include "platform/zorvane_ad.h"
#include "stage/char_map_label.h"
#include "stage/label.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"

namespace {

// An order among the scene's children, beside the game layer; the keyboard cursor's 60 is an order
// inside the game layer, so the two numbers are not compared with each other.
constexpr int kZLayer = 10;

// Pads but never cuts: 7 gives "07", 42 stays "42" and 125 stays "125", so passes of a hundred
// minutes or more still show in full.
std::string TwoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

// Both handlers are kept for as long as this object lives and handed to each popup as it is built,
// so attaching again changes later popups, not one already open.
void StarLinkPopups::Attach(stage::Node* game, OnKey onKey, OnVideo onCoinVideo) {
  game_ = game;
  onKey_ = std::move(onKey);
  onCoinVideo_ = std::move(onCoinVideo);
}

// Null before Attach and also while the game node has no parent, which is why each caller checks
// it.
stage::Node* StarLinkPopups::scene() const { return game_ ? game_->parent() : nullptr; }

// Keyboard play asks this before it takes a key, so a new layer must have its name in this list or
// the arrows would go on drawing roads beneath it.
bool StarLinkPopups::AnyOpen() const {
  stage::Node* s = scene();
  if (!s) return false;
  for (const char* name : {starlink::kStopLayerName, starlink::kShopLayerName, starlink::kHintLayerName,
                           starlink::kEndLayerName})
    if (s->childByName(name)) return true;
  return false;
}

// False has two meanings here: the layer is already up, or there is no scene to put it on.
bool StarLinkPopups::CanShow(const char* name) const {
  stage::Node* s = scene();
  return s && !s->childByName(name);
}

void StarLinkPopups::Close(const char* name) {
  if (stage::Node* s = scene()) s->removeChildByName(name);
}

// Closes at most one layer per call, looking for the stop layer first, then the shop, then the
// hint layer. The end layer is left out on purpose of the list's result: with only that one open
// the answer is false and it stays up.
bool StarLinkPopups::CloseForBack() {
  for (const char* name : {starlink::kStopLayerName, starlink::kShopLayerName, starlink::kHintLayerName}) {
    stage::Node* open = scene() ? scene()->childByName(name) : nullptr;
    if (!open) continue;
    open->removeFromParent();
    return true;
  }
  return false;
}

// A second call while the end layer is up returns before any ad or dialog is asked for. The time
// is split into minutes and seconds: 125 seconds show as "02" and "05".
void StarLinkPopups::ShowEnd(int gold, int elapsed) {
  stage::Node* s = scene();
  if (!s || s->childByName(starlink::kEndLayerName)) return;
  // The reputation dialog is asked for only when PUB_getAppLocal() is 1, and this interstitial
  // follows only if that call returns false.
  if (PUB_getAppLocal() == 1 && !ns_common::GameReputationLayer::showReputationDialog(s, 3, 3))
    ZorvaneAd::showInterstitial(1);
  ZorvaneAd::hideBanner();
  auto* layer = stage::makeAutoreleased<StarLinkPopup>(starlink::kEndLayerName, onKey_);
  if (!layer) return;
  auto* widget = stage::Node::create();
  widget->setName("star_end_widget");
  layer->addChild(widget, 2);
  StarLinkPopup::addText(widget, "Label_title", starlink::Text("star_link_win_title"), 360, 945, 48);
  // First finish of this pass: the gold paid at the win.
  if (gold > 0) {
    auto* coin = stage::Sprite::create("starLinkEndLayer/imgGold.png");
    coin->setPosition(310, 790);
    widget->addChild(coin, 4);
    auto* add = stage::CharMapLabel::create(std::to_string(gold), "starLinkGameSceneUI/numbers.png", 30, 44, '/');
    add->setName("AtlasLabel_addGold");
    add->setAnchor(0, 0.5f);
    add->setPosition(350, 790);
    widget->addChild(add, 4);
  }
  StarLinkPopup::addText(widget, "Label_time", starlink::Text("star_link_time"), 250, 700, 30);
  auto* minutes = stage::CharMapLabel::create(TwoDigits(elapsed / 60), "starLinkGameSceneUI/numbers.png", 30, 44, '/');
  minutes->setName("AtlasLabel_end_min");
  minutes->setAnchor(1, 0.5f);
  minutes->setPosition(383, 700);
  widget->addChild(minutes, 4);
  // The digit strip starts at '/', and in ASCII the digits follow it and ':' comes right after
  // '9', so the colon is drawn from the same picture. Minutes end 15 to its left and seconds start
  // 15 to its right, half a 30 wide glyph each way, so longer numbers grow outwards.
  auto* colon = stage::CharMapLabel::create(":", "starLinkGameSceneUI/numbers.png", 30, 44, '/');
  colon->setAnchor(0.5f, 0.5f);
  colon->setPosition(398, 700);
  widget->addChild(colon, 4);
  auto* seconds = stage::CharMapLabel::create(TwoDigits(elapsed % 60), "starLinkGameSceneUI/numbers.png", 30, 44, '/');
  seconds->setName("AtlasLabel_end_sec");
  seconds->setAnchor(0, 0.5f);
  seconds->setPosition(413, 700);
  widget->addChild(seconds, 4);
  // Above the reward video's key (600, 400; 150 x 76), which must not cover a corner of them.
  layer->addKey(widget, starlink::kKeyNext, "starLinkEndLayer/btnNext.png", "Label_nextPass", "star_link_next_pass", 360, 600);
  layer->addKey(widget, starlink::kKeyReplay, "starLinkEndLayer/btnSmall.png", "Label_replay", "star_link_play_again", 250, 490);
  layer->addKey(widget, starlink::kKeyReturn, "starLinkEndLayer/btnSmall.png", "Label_return", "star_link_return_pass", 470, 490);
  stage::Button* share = layer->addKey(widget, starlink::kKeyShare, "starLinkEndLayer/btnShare.png", nullptr, "", 360, 370);
  // The key is always built and only hidden when sharing is off, so the layer's tree is the same
  // either way.
  share->setVisible(PUB_IsShowShare());
  ZorvaneAd::createVideoPalyBtn(widget, "starLinkEndLayer/imgBtnGetGold.png", stage::Vec2(600, 400), 25, 0,
                                onCoinVideo_);
  ZorvaneAd::showInterstitial(1);
  s->addChild(layer, kZLayer);
}

void StarLinkPopups::ShowStop() {
  stage::Node* s = scene();
  if (!s || s->childByName(starlink::kStopLayerName)) return;
  auto* layer = stage::makeAutoreleased<StarLinkPopup>(starlink::kStopLayerName, onKey_);
  if (!layer) return;
  StarLinkPopup::addText(layer, "Label_title", starlink::Text("star_link_paused"), 360, 945, 48);
  layer->addKey(layer, starlink::kKeyContinue, "starLinkEndLayer/btnNext.png", "Label_continue", "star_link_continue", 360, 700);
  layer->addKey(layer, starlink::kKeyReturn, "starLinkEndLayer/btnSmall.png", "Label_return", "star_link_return_pass", 360, 570);
  // Inside the panel, under its keys, in the panel's ink.
  shell::AddKeysHint(layer, "starLinkContent.xml", 350, 315, 520, stage::Color3B(70, 60, 110));
  ZorvaneAd::createVideoPalyBtn(layer, "starLinkEndLayer/imgBtnGetGold.png", stage::Vec2(600, 400), 25, 0,
                                onCoinVideo_);
  s->addChild(layer, kZLayer);
}

void StarLinkPopups::ShowHint() {
  stage::Node* s = scene();
  if (!s || s->childByName(starlink::kHintLayerName)) return;
  auto* layer = stage::makeAutoreleased<StarLinkPopup>(starlink::kHintLayerName, onKey_);
  if (!layer) return;
  StarLinkPopup::addText(layer, "Label_title", starlink::Text("star_link_no_hints"), 360, 945, 40);
  // The price in the player's language.
  std::string text = starlink::Text("star_link_hint_price");
  // Only the first "%d" is replaced, two characters long; a translation without one is shown as it
  // stands.
  const size_t at = text.find("%d");
  if (at != std::string::npos) text.replace(at, 2, std::to_string(starlink::kHintPrice));
  StarLinkPopup::addText(layer, "Label_10", text, 360, 760, 34);
  auto* coin = stage::Sprite::create("starLinkEndLayer/imgGold.png");
  coin->setPosition(300, 680);
  layer->addChild(coin, 4);
  // The gold is read once, as the layer is built; nothing here refreshes the label later.
  StarLinkPopup::addText(layer, "Label_goldNum", std::to_string(ns_common::MyUserHelper::getInstance()->getTotalUserGold()),
            380, 680, 34);
  layer->addKey(layer, starlink::kKeyBuyHint, "starLinkEndLayer/btnNext.png", "Label_buy", "star_link_buy_hint", 360, 560);
  layer->addKey(layer, starlink::kKeyCloseHint, "starLinkEndLayer/btnSmall.png", "Label_close", "star_link_close", 360, 440);
  s->addChild(layer, kZLayer);
}

// Without a scene or a shop layer neither hook is ever called, so a caller can't count on onClosed
// to undo something it did before opening.
void StarLinkPopups::ShowShop(std::function<void()> onBought, std::function<void()> onClosed) {
  stage::Node* s = scene();
  if (!s) return;
  if (StarLinkShopLayer* shop = StarLinkShopLayer::createLayer(0)) {
    shop->setHooks(std::move(onBought), std::move(onClosed));
    s->addChild(shop, kZLayer);
  }
}
