#include "stage/director.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <limits>

#include "stage/texture.h"
#include "util/log.h"

namespace stage {

struct Director::Fade {
  RefPtr<Scene> to;
  float duration = 0;
  float elapsed = 0;
  Color3B color;
};

namespace {
// The decoded pictures of a screen that was left are most of what a long session grows by; the
// freed blocks go back to the system too, so the resident size shows it.
void releaseUnusedPictures() {
  if (TextureCache::instance().releaseUnused() == 0) return;
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

// The scene being replaced stops acting at once: its timers and actions would otherwise run on
// through the fade (saving, asking for ads, opening dialogs) for a screen the player has left.
// Nodes added to it afterwards run as usual; the whole tree ends with the scene.
void holdTree(Node* node) {
  node->pause();
  for (Node* child : node->children()) holdTree(child);
}
}  // namespace

Director& Director::instance() {
  // Never destroyed: nodes that die during process exit still reach it.
  static Director* d = new Director();
  return *d;
}

Director::Director() {
  actions_.useClock(&ambientClock_);
  scheduler_.watchChanges(&damageCount_);
}
Director::~Director() = default;

Node* Director::overlay() {
  if (!overlay_) {
    overlay_ = Node::create();
    overlay_->setSize(designSize());
    overlay_->setName("overlay");
    overlay_->onEnter();
  }
  return overlay_.get();
}

void Director::runWithScene(Scene* scene) {
  if (!scene) return;
  if (running_) {
    replaceScene(scene);
    return;
  }
  swapTo(scene, true);
}

void Director::replaceScene(Scene* scene) {
  if (!scene) return;
  // Dropping an unfinished fade must also lift the input block it set, since stepFade() will no
  // longer get to do so.
  if (fade_) {
    fade_.reset();
    input_.setBlocked(false);
  }
  if (running_ && running_.get() != scene) holdTree(running_.get());
  next_ = scene;
  markSceneChanged();
}

void Director::replaceSceneWithFade(Scene* scene, float duration, Color3B color) {
  if (!scene) return;
  if (duration <= 0) {
    replaceScene(scene);
    return;
  }
  next_.reset();
  if (running_ && running_.get() != scene) holdTree(running_.get());
  fade_ = std::make_unique<Fade>();
  fade_->to = scene;
  fade_->duration = duration;
  fade_->color = color;
  input_.touchCancel();
  input_.setBlocked(true);
  markSceneChanged();
}

Scene* Director::nextScene() const {
  if (fade_) return fade_->to.get();
  return next_.get();
}

void Director::swapTo(Scene* scene, bool) {
  RefPtr<Scene> keep(scene);
  RefPtr<Scene> old = running_;
  if (old) {
    input_.touchCancel();
    old->onExit();
    old->cleanup();
  }
  running_ = scene;
  if (old && old.get() != scene) releasePictures_ = true;
  if (scene) {
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
  }
  markSceneChanged();
}

void Director::stepFade(float dt) {
  if (!fade_) return;
  fade_->elapsed += dt;
  markSceneChanged();
  if (fade_->elapsed >= fade_->duration) {
    // The target is held and fade_ cleared before the swap, so a scene that requests another
    // change from onEnter() does not have that request wiped out afterwards.
    RefPtr<Scene> to = fade_->to;
    fade_.reset();
    input_.setBlocked(false);
    swapTo(to.get(), true);
  }
}

void Director::runOnMainThread(std::function<void()> fn) {
  if (!fn) return;
  {
    std::lock_guard<std::mutex> lock(queueLock_);
    queue_.push_back(std::move(fn));
  }
  if (wake_) wake_();
}

size_t Director::pendingMainThreadCalls() const {
  std::lock_guard<std::mutex> lock(queueLock_);
  return queue_.size();
}

void Director::enterBackground() {
  if (background_) return;
  background_ = true;
  input_.touchCancel();
  if (running_) running_->onEnterBackground();
}

void Director::enterForeground() {
  if (!background_) return;
  background_ = false;
  zeroNextDelta_ = true;
  if (running_) running_->onEnterForeground();
  markSceneChanged();
}

void Director::frame(float dt) {
  ++frames_;
  std::vector<std::function<void()>> calls;
  {
    std::lock_guard<std::mutex> lock(queueLock_);
    calls.swap(queue_);
  }
  for (auto& fn : calls) fn();
  if (background_) {
    lastDelta_ = 0;
    AutoreleasePool::instance().drain();
    return;
  }
  if (zeroNextDelta_) {
    dt = 0;
    zeroNextDelta_ = false;
  }
  lastDelta_ = dt;
  if (next_ && !fade_) {
    RefPtr<Scene> to = next_;
    next_.reset();
    swapTo(to.get(), true);
  }
  if (fade_) stepFade(dt);
  ambientClock_.advance(dt);
  scheduler_.update(dt);
  actions_.update(dt);
  AutoreleasePool::instance().drain();
  if (releasePictures_) {
    releasePictures_ = false;
    for (auto& step : releaseSteps_) step();
    releaseUnusedPictures();
  }
}

namespace {
// The node at that address in the tree under root, if there is one (a timer's target may be
// any object, so the address alone is compared).
const Node* nodeAt(const Node* root, const void* address) {
  if (!root || root == address) return root;
  for (const Node* child : root->children())
    if (const Node* found = nodeAt(child, address)) return found;
  return nullptr;
}
}  // namespace

double Director::quietSeconds(std::string* why, double pollEvery) const {
  auto busy = [why](const char* what) {
    if (why) *why = what;
    return 0.0;
  };
  if (why) why->clear();
  if (pendingMainThreadCalls() > 0) return busy("a posted call");
  if (background_) return std::numeric_limits<double>::infinity();
  if (next_ || fade_) return busy("a scene change");
  if (zeroNextDelta_ || releasePictures_ || needsDraw()) return busy("drawing");
  Scheduler::Busy timer;
  const Node* acting = nullptr;
  const double quiet = std::min(scheduler_.quietSeconds(ambientClock_, pollEvery, why ? &timer : nullptr),
                                actions_.quietSeconds(why ? &acting : nullptr));
  if (quiet > 0 || !why) return quiet;
  auto named = [](const Node* n) {
    NodeDescription d;
    n->describe(d);
    return d.kind + (n->name().empty() ? "" : " " + n->name());
  };
  if (acting) {
    *why = "an action of " + named(acting);
  } else {
    const Node* node = nodeAt(running_.get(), timer.target);
    if (!node) node = nodeAt(overlay_.get(), timer.target);
    *why = (timer.key.empty() ? "the per-frame update of " : "the per-frame timer " + timer.key + " of ") +
           (node ? named(node) : std::string("something outside the scene"));
  }
  return quiet;
}

Scene* Director::shownScene() const {
  // The switch comes at the midpoint, where the colour is fully opaque and hides it.
  if (fade_ && fade_->elapsed >= fade_->duration / 2) return fade_->to.get();
  return running_.get();
}

bool Director::isShownRoot(const Node* root) const {
  if (!root) return false;
  // The incoming scene counts from the start of the fade, earlier than shownScene() returns it.
  return root == running_.get() || root == overlay_.get() || (fade_ && root == fade_->to.get());
}

void Director::drawFadeOverlay(Renderer& renderer) {
  if (!fade_) return;
  float half = fade_->duration / 2;
  // Opacity rises to 1 at the midpoint and falls back: with duration 1, elapsed 0.25 and 0.75 both
  // give 0.5, drawn as alpha 128. Fades have a positive duration, as replaceSceneWithFade() turns
  // others into direct changes.
  float a = fade_->elapsed < half ? fade_->elapsed / half : 1 - (fade_->elapsed - half) / half;
  a = std::clamp(a, 0.f, 1.f);
  Vec2 c[4] = {{0, 0}, {kDesignWidth, 0}, {kDesignWidth, kDesignHeight}, {0, kDesignHeight}};
  renderer.drawQuad(nullptr, c, Rect(0, 0, 1, 1), Color4B(fade_->color, uint8_t(a * 255 + 0.5f)));
}

void Director::reset() {
  input_.touchCancel();
  fade_.reset();
  next_.reset();
  if (running_) {
    RefPtr<Scene> old = running_;
    running_.reset();
    old->onExit();
    old->cleanup();
  }
  // The overlay node itself is kept; just its children go.
  if (overlay_) overlay_->removeAllChildren();
  scheduler_.clear();
  actions_.clear();
  input_.clear();
  input_.setBlocked(false);
  std::vector<std::function<void()>> dropped;
  {
    std::lock_guard<std::mutex> lock(queueLock_);
    dropped.swap(queue_);
  }
  // Outside the lock: what a dropped call owns may post again as it goes.
  dropped.clear();
  // The pool is left alone: objects made just before a reset are still the caller's to use.
  background_ = false;
  zeroNextDelta_ = false;
  frames_ = 0;
  markSceneChanged();
}

}  // namespace stage
