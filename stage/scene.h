#pragma once
// A scene is the root of one screen. The director runs exactly one at a time.
#include "stage/node.h"

namespace stage {

class Scene : public Node {
 public:
  static Scene* create();
  bool init() override;

  // The app went to the background / came back while this scene was running. Screens that
  // must come back paused override these.
  virtual void onEnterBackground() {}
  virtual void onEnterForeground() {}

  void describe(NodeDescription& out) const override;
};

}  // namespace stage
