/*
 * Keeps three tables of functions by name, for screens, set-up hooks and node makers. Games fill
 * them through the register functions, and the menu looks a name up, copies the entry and runs the
 * copy. An unknown name is a normal case that ends in a log line and an empty answer. The tables
 * have no lock, so all calls belong on one thread.
 */
#include "shell/scene_registry.h"

#include <map>
#include <utility>

#include "stage/scene.h"
#include "util/log.h"

namespace shell {

namespace {
constexpr const char* kTag = "shell";

// The table is built on first use, so a registration made during static initialisation still finds
// it ready; the two tables below work the same way.
std::map<std::string, SceneFactory>& factories() {
  static std::map<std::string, SceneFactory> m;
  return m;
}

std::map<std::string, IntHook>& hookTable() {
  static std::map<std::string, IntHook> m;
  return m;
}

std::map<std::string, NodeMaker>& makerTable() {
  static std::map<std::string, NodeMaker> m;
  return m;
}
}  // namespace

void registerSceneFactory(const std::string& name, SceneFactory factory) {
  if (factory)
    factories()[name] = std::move(factory);
  else
    factories().erase(name);
}

bool hasSceneFactory(const std::string& name) { return factories().count(name) != 0; }

stage::Scene* createRegisteredScene(const std::string& name) {
  auto it = factories().find(name);
  if (it == factories().end()) {
    TLOGI(kTag, "no screen registered as \"%s\"; nothing opens", name.c_str());
    return nullptr;
  }
  // Copied: the factory may register or replace entries while it builds.
  SceneFactory factory = it->second;
  stage::Scene* scene = factory();
  // Unlike an unknown name, a registered factory that answers nullptr is logged as a warning.
  if (!scene) TLOGW(kTag, "the screen \"%s\" could not be built", name.c_str());
  return scene;
}

void registerHook(const std::string& name, IntHook hook) {
  if (hook)
    hookTable()[name] = std::move(hook);
  else
    hookTable().erase(name);
}

bool hasHook(const std::string& name) { return hookTable().count(name) != 0; }

bool callHook(const std::string& name, int value) {
  auto it = hookTable().find(name);
  if (it == hookTable().end()) {
    TLOGI(kTag, "no hook registered as \"%s\"; skipped", name.c_str());
    return false;
  }
  // Copied as in createRegisteredScene: a hook that replaces or removes its own name would
  // otherwise destroy the function while it runs.
  IntHook hook = it->second;
  hook(value);
  return true;
}

void registerNodeMaker(const std::string& name, NodeMaker maker) {
  if (maker)
    makerTable()[name] = std::move(maker);
  else
    makerTable().erase(name);
}

bool hasNodeMaker(const std::string& name) { return makerTable().count(name) != 0; }

stage::Node* callNodeMaker(const std::string& name, stage::Node* parent, float x, float y, int z) {
  auto it = makerTable().find(name);
  if (it == makerTable().end()) {
    TLOGD(kTag, "nothing registered as \"%s\"", name.c_str());
    return nullptr;
  }
  NodeMaker maker = it->second;
  return maker(parent, x, y, z);
}

// A function that is running meanwhile stays valid, because callers run a copy.
void clearRegistry() {
  factories().clear();
  hookTable().clear();
  makerTable().clear();
}

}  // namespace shell
