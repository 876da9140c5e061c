/*
 * Creates autoreleased scenes that cover the whole design area and describe themselves as "Scene".
 */
#include "stage/scene.h"

namespace stage {

Scene* Scene::create() { return makeAutoreleased<Scene>(); }

bool Scene::init() {
  setSize(Size(kDesignWidth, kDesignHeight));
  return true;
}

void Scene::describe(NodeDescription& out) const { out.kind = "Scene"; }

}  // namespace stage
