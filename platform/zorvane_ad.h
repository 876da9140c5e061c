#pragma once
// Ads on the host: banner, interstitials (shown on every k-th request), reward videos with the
// answer callback, and the video button that follows the host's video availability.
//
// Main thread only (the video button is a node).
#include <functional>
#include <string>

#include "stage/geometry.h"

namespace stage {
class Node;
}

class ZorvaneAd {
 public:
  // The result of a reward video: 0 watched to the end (a reward is due), anything else not.
  using VideoCallback = std::function<void(int code)>;

  static void showBanner(int position);
  static void hideBanner();

  // Counts requests and asks the host for an interstitial on the k-th one, k being the host's
  // online parameter "interadtimes" when it is a number of at least 1, else n. The count starts
  // again after a show and when it passes 9999. Answers whether this request showed one.
  static bool showInterstitial(int n);
  static int interstitialCount();
  static void resetInterstitialCount();

  // Keeps callback (replacing one still waiting) and asks the host for the video with flag.
  static void playVideo(int flag, VideoCallback callback);
  // The host's answer to the waiting video: the callback gets code, once. Without a waiting
  // callback nothing happens.
  static void afterVideo(int code);
  static bool hasPendingVideo();
  static bool isVideoReady();
  static bool isShowVideo();

  // Adds the video button, named "VideoBtn", to parent at position and z-order. An empty or
  // missing image means "ico_video.png" for flag 0 and "ico_video_alive.png" otherwise. Releasing the button
  // plays the video with flag and callback. Its first status: 0 when the host shows no videos,
  // else 2 when a video is ready, else 1. Answers the button (owned by parent), or null when
  // parent is null.
  static stage::Node* createVideoPalyBtn(stage::Node* parent, const std::string& image,
                                         stage::Vec2 position, int zOrder, int flag,
                                         VideoCallback callback);
  // Puts every video button of the running scene into status: 0 hidden; 1 shown dimmed and
  // inert; 2 shown, active and pulsing (to scale 1.1 in 0.8 s and back, forever). The status is
  // remembered for later questions through videoButtonStatus().
  static void setVideoButtonStatus(int status);
  static void applyVideoButtonStatus(stage::Node* button, int status);
  static int videoButtonStatus();

  // How far a game lifts its lowest row so the banner does not cover it, for the game's key
  // ("ShuDuAdOffset", "tetris_free", "pjlbx_free"); 0 when the host cannot answer.
  static int getAdBannerOffset(const std::string& key);

  static constexpr const char* kVideoButtonName = "VideoBtn";
  static constexpr int kVideoHidden = 0;
  static constexpr int kVideoDimmed = 1;
  static constexpr int kVideoActive = 2;
  // Tag of the pulse action on an active button.
  static constexpr int kPulseActionTag = 0x7d01;
};
