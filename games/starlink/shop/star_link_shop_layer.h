#pragma once
// The hint shop over a star link pass: gold for hints, 1 for 10 and 12 for 100, with the balance
// shown. The game's clock stands still while it is open.
#include "stage/layer.h"

class StarLinkShopLayer : public stage::Layer {
 public:
  static constexpr int kTagClose = 90;
  // The shop, named "star_link_shop_layer" (the argument is kept for its callers; unused).
  static StarLinkShopLayer* createLayer(int from);
  bool init() override;

 private:
  void buy(int tag);
  void refreshGold();
  void close();
};
