#pragma once
// The promotion button of the start menu: the current picture of the first cross-promotion list
// in a frame, and what a tap on it opens. Main thread only.
#include <string>

#include "stage/geometry.h"

namespace stage {
class Node;
}

namespace ns_common {

inline constexpr const char* kShowAdsButtonName = "ShowAdsBtn";
inline constexpr const char* kAdsWebLayerName = "weblayer";
// The frame behind the button is its sibling "ads_effect_bg<tag + 1>".
inline constexpr const char* kAdsFramePicture = "ads/promotion_frame.png";
inline constexpr const char* kAdsWebClosePicture = "ads/web_close.png";

// Only for flag 1: adds the button "ShowAdsBtn" (tag 0, the list index it shows) with the current
// picture of the first list, and its frame. Every call after the first in a run shows the list's
// next record first. Nothing (null) for another flag, a closed list or a missing picture.
stage::Node* ComShosAdsBtnCreate(stage::Node* parent, stage::Vec2 position, int z, int flag);
// The tap: opens the shown record's target by its mode (0 the store page, 1 the in-app web page,
// 2 the browser), sends "show_ads" with the target, and shows the list's next picture; without
// one the button and its frame go. A closed list opens nothing and sends nothing.
void ComShosAdsBtnCallBack(stage::Node* button);
// No "more games" button in this app.
stage::Node* ComMoreGameBtnCreate(stage::Node* parent, stage::Vec2 position, int z);

// The in-app web page over the running scene: a full-screen layer "weblayer" that hands the page
// to the host and closes with its close button.
stage::Node* ShowAdsWebLayer(const std::string& url);

}  // namespace ns_common
