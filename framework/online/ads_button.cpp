/*
 * Builds the promotion button and its frame, and handles taps on it. The parameter object supplies
 * the picture and target of the list's current record; a tap opens that target, moves the list on
 * and redraws the same button, or removes button and frame when no picture can be loaded. Web-page
 * targets get a modal layer over the running scene while the host opens the address.
 */
#include "framework/online/ads_button.h"

#include <string>

#include "framework/online/ads_target.h"
#include "framework/online/kvl_common_param_get.h"
#include "platform/zorvane_common.h"
#include "stage/director.h"
#include "stage/input.h"
#include "stage/label.h"
#include "stage/layer.h"
#include "stage/scene.h"
#include "stage/sprite.h"
#include "stage/texture.h"
#include "stage/ui/button.h"
#include "util/log.h"

namespace ns_common {

namespace {
constexpr const char* kTag = "ads_button";
constexpr float kPictureSize = 96;
// Set once a button's picture has loaded, so the first button shows the list's current record and
// later calls move on first.
bool g_shownOnce = false;

std::string frameName(int tag) { return "ads_effect_bg" + std::to_string(tag + 1); }

// The current picture of a list, read fresh from disk: the worker may have replaced the file
// since the picture was last drawn.
bool currentPicture(int listIndex, std::string& path) {
  if (KvlCommonParamGet::getInstance()->getShowAdsPicPath(listIndex, path) != 0) return false;
  // The cached texture must be dropped first: the path stays the same when the file is replaced,
  // so get() could otherwise return the old picture.
  stage::TextureCache::instance().remove(path);
  return stage::TextureCache::instance().get(path) != nullptr;
}

void showPicture(stage::Button* button, const std::string& path) {
  button->setNormalPicture(path);
  button->setSize(stage::Size(kPictureSize, kPictureSize));
}
}  // namespace

stage::Node* ComShosAdsBtnCreate(stage::Node* parent, stage::Vec2 position, int z, int flag) {
  if (flag != 1 || !parent) return nullptr;
  auto* ads = KvlCommonParamGet::getInstance();
  constexpr int kList = 0;
  if (g_shownOnce) ads->setShowAdsNext(kList);
  std::string path;
  if (!currentPicture(kList, path)) return nullptr;
  g_shownOnce = true;

  auto* frame = stage::Sprite::create(kAdsFramePicture);
  if (frame) {
    // The name is how the tap handler finds the frame again; list 0 gives "ads_effect_bg1".
    frame->setName(frameName(kList));
    frame->setPosition(position);
    parent->addChild(frame, z - 1);
  }
  auto* button = stage::Button::create();
  showPicture(button, path);
  button->setName(kShowAdsButtonName);
  // The tag carries the list index to the tap handler, which has no other link to the list.
  button->setTag(kList);
  button->setPosition(position);
  button->setOnClick([](stage::Widget* sender) { ComShosAdsBtnCallBack(sender); });
  parent->addChild(button, z);
  return button;
}

void ComShosAdsBtnCallBack(stage::Node* node) {
  auto* button = dynamic_cast<stage::Button*>(node);
  if (!button) return;
  auto* ads = KvlCommonParamGet::getInstance();
  const int list = button->tag();
  std::string target;
  const int mode = ads->getShowAdsURLPath(list, target);
  // A negative mode means a closed list or no current record, so nothing is opened, reported or
  // advanced.
  if (mode < 0) return;
  namespace zc = zorvane::common;
  if (mode == kAdOpenStore) zc::gotoAppStore(target);
  else if (!isWebUrl(target)) TLOGW(kTag, "not a web address; nothing opened");  // file:, javascript:, ...
  else if (mode == kAdOpenWebScene) ShowAdsWebLayer(target);
  else zc::gotoUrl(target);
  zc::onEvent("show_ads", target);
  // Moves on only after the target was read; the other way round, the tap would open the record
  // after the one on screen. In a list of one record the index wraps to 0 and the same picture is
  // drawn again.
  ads->setShowAdsNext(list);
  std::string path;
  if (currentPicture(list, path)) {
    showPicture(button, path);
    return;
  }
  // Nothing more to show: the button and its frame go (after this tap's dispatch ends).
  if (stage::Node* parent = button->parent()) {
    // The frame is a sibling reached through the button's parent, so it is removed while the
    // button is still attached.
    if (stage::Node* frame = parent->childByName(frameName(list))) frame->removeFromParent();
  }
  button->removeFromParent();
}

stage::Node* ComMoreGameBtnCreate(stage::Node*, stage::Vec2, int) { return nullptr; }

stage::Node* ShowAdsWebLayer(const std::string& url) {
  stage::Scene* scene = stage::Director::instance().runningScene();
  // Without a running scene or an address, no layer is built and the host is not asked to open
  // anything.
  if (!scene || url.empty()) return nullptr;
  TLOGD(kTag, "web page %s", url.c_str());
  auto* layer = stage::Layer::create();
  layer->setName(kAdsWebLayerName);
  layer->addChild(stage::LayerColor::create(stage::Color4B(247, 249, 253, 255)), -1);  // the page's paper
  stage::guardAsModal(layer);

  auto* address = stage::Label::create(url, 26, stage::Size(600, 0), stage::HAlign::Center);
  address->setName("weblayer_address");
  address->setTextColor(stage::Color4B(34, 48, 74, 255));
  address->setPosition(stage::Vec2(360, 640));
  layer->addChild(address);

  auto* close = stage::Button::create(kAdsWebClosePicture);
  close->setName("weblayer_close");
  close->setPosition(stage::Vec2(640, 1200));
  close->setOnClick([](stage::Widget* sender) {
    // The button's parent is the web layer, so removing it takes the paper, the address and the
    // button away together.
    if (stage::Node* web = sender->parent()) web->removeFromParent();
  });
  layer->addChild(close);
  scene->addChild(layer, 1000);
  // The host shows the page itself inside the app; this layer stands for it until closed.
  zorvane::common::openUrl(url);
  return layer;
}

}  // namespace ns_common
