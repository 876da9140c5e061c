/*
 * Puts the desktop host over an empty running scene and gives tests the means to look into the
 * director's overlay and to tap the screen. Setup order matters: the base fixture resets director
 * and settings first, then the host is installed, then the scene starts. A derived fixture picks
 * another language by overriding locale(), which setup reads.
 */
#pragma once
// The desktop host installed headless (no browser, no clipboard) over a running scene.
#include <functional>
#include <string>

#include "host_fixture.h"
#include "platform/desktop/desktop_host.h"
#include "stage/label.h"
#include "stage/scene.h"

class DesktopHostTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    platform::installDesktopHost({locale(), true});
    scene_ = stage::Scene::create();
    stage::Director::instance().runWithScene(scene_);
    runFrames(1);
  }

  virtual std::string locale() const { return "en_US"; }

  static stage::Node* overlayChild(const std::string& name) {
    return stage::Director::instance().overlay()->childByName(name);
  }

  // Every label text below node, depth first.
  static std::vector<std::string> textsBelow(stage::Node* node) {
    std::vector<std::string> out;
    std::function<void(stage::Node*)> walk = [&](stage::Node* n) {
      for (auto* c : n->children()) {
        if (auto* l = dynamic_cast<stage::Label*>(c)) out.push_back(l->text());
        walk(c);
      }
    };
    if (node) walk(node);
    return out;
  }

  // Runs a frame after the press and another after the release, so each tap also moves simulated
  // time on by two frames.
  void tap(stage::Vec2 p) {
    auto& input = stage::Director::instance().input();
    input.touchDown(p);
    runFrames(1);
    input.touchUp(p);
    runFrames(1);
  }

  stage::Scene* scene_ = nullptr;
};
