/*
 * Starts the demo by registering its pictures before creating the scene, so they can be found by
 * name.
 */
#include "desktop/demo_app.h"

#include "desktop/demo_pictures.h"
#include "desktop/demo_scene.h"
#include "stage/director.h"

namespace desktop {

bool DemoApp::applicationDidFinishLaunching() {
  registerDemoPictures();
  stage::Director::instance().runWithScene(DemoScene::create());
  return true;
}

}  // namespace desktop
