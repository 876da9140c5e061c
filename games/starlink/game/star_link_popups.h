#pragma once
// The layers over a star link pass, each added to the running scene above the game: the end
// layer after a win, the stop layer, the hint layer that sells one hint for gold, and the hint
// shop. Their keys report to the game through one callback with the key's tag.
#include <functional>

namespace stage {
class Node;
}

class StarLinkPopups {
 public:
  using OnKey = std::function<void(int tag)>;
  using OnVideo = std::function<void(int code)>;

  // game: the layer the popups open over (they go into its scene); onKey: the keys' taps;
  // onCoinVideo: the host's answer to the end and stop layers' reward videos, which may come
  // after the layer is gone (so it must not hold the layer).
  void Attach(stage::Node* game, OnKey onKey, OnVideo onCoinVideo);

  bool AnyOpen() const;
  // No layer of that name is open yet (and there is a scene to open it in).
  bool CanShow(const char* name) const;
  void Close(const char* name);
  // The back key: closes the stop layer, else the shop, else the hint layer; false when none
  // was open.
  bool CloseForBack();

  // gold: the first-finish gold the win paid (0: none shown); elapsed: the pass's clock.
  void ShowEnd(int gold, int elapsed);
  void ShowStop();
  void ShowHint();
  // The shop, with what it tells the game: a purchase made, and the shop closed.
  void ShowShop(std::function<void()> onBought, std::function<void()> onClosed);

 private:
  stage::Node* scene() const;
  stage::Node* game_ = nullptr;
  OnKey onKey_;
  OnVideo onCoinVideo_;
};
