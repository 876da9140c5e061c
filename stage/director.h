#pragma once
// The director runs the one current scene and the frame: it owns the scheduler, the action
// manager and the input dispatcher, changes scenes (directly or through a fade over a colour),
// passes background and foreground notices to the running scene, runs functions posted from
// other threads, and draws when something changed.
//
// Frame order: posted functions, then a pending scene change, then timers and actions, then the
// autorelease pool is drained. Drawing is separate (draw()), so a loop can skip it on idle frames,
// and drawIfNeeded() redraws only the damaged parts of the canvas: node changes damage where the
// node was and where it is now, a scene change or a fade damages everything.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "stage/action_manager.h"
#include "stage/input.h"
#include "stage/renderer.h"
#include "stage/scene.h"
#include "stage/scheduler.h"

namespace stage {

class Director {
 public:
  static Director& instance();

  // The scene that is shown. During a fade it stays the old scene until the fade is over.
  Scene* runningScene() const { return running_.get(); }
  // Starts the first scene at once (or replaces, when one runs already).
  void runWithScene(Scene* scene);
  // The change happens at the start of the next frame, so a scene may replace itself from its
  // own callbacks. The old scene's timers and actions stop at once (here and for a fade); it
  // gets onExit, the new one onEnter and onEnterTransitionDidFinish.
  void replaceScene(Scene* scene);
  // Fades to the colour over the first half of duration, shows the new scene under the colour
  // and fades it in over the second half; the old scene's onExit and the new scene's onEnter
  // come when the fade is over. Touches are ignored during the fade.
  void replaceSceneWithFade(Scene* scene, float duration, Color3B color = Color3B(0, 0, 0));
  bool inTransition() const { return fade_ != nullptr || next_; }
  // The scene waiting to take over (during a fade, or until the next frame); nullptr if none.
  Scene* nextScene() const;

  // Drawn above every scene and kept across scene changes (toasts, host overlays).
  Node* overlay();

  Scheduler& scheduler() { return scheduler_; }
  ActionManager& actions() { return actions_; }
  // Runs after every scene change, once the left scene is gone and before the pictures nothing
  // holds any more are let go: caches above the engine drop what only they still hold.
  void addReleaseStep(std::function<void()> step) { releaseSteps_.push_back(std::move(step)); }
  // Frame time stepped so far, read by ambient nodes (see Node::setAmbientInterval).
  const IntervalClock& ambientClock() const { return ambientClock_; }
  InputDispatcher& input() { return input_; }

  // Safe from any thread: fn runs on the main thread at the start of the next frame.
  void runOnMainThread(std::function<void()> fn);
  // Called (on the posting thread) after every runOnMainThread: a loop that sleeps while the app
  // is quiet wakes up for the call.
  void setWakeHook(void (*wake)()) { wake_ = wake; }
  size_t pendingMainThreadCalls() const;

  // Background and foreground: the running scene hears of it; while in the background frames
  // do not advance timers or actions, and the first frame after coming back has a zero delta.
  void enterBackground();
  void enterForeground();
  bool inBackground() const { return background_; }

  // One frame of dt seconds.
  void frame(float dt);
  // How long the app may go without a frame and miss nothing it knows of (seconds): 0 when the
  // next frame has work (something to draw, a scene change or fade, a call posted, an action or
  // a per-frame update running), else the time to the next timer or ambient step; infinity when
  // nothing waits for time at all (input and posted calls still wake a sleeping loop), and in
  // the background. pollEvery: see Scheduler::quietSeconds (a loop whose last frame drew nothing
  // runs per-frame updates that often only; they look for something, such as a video's reward).
  // why, when given, says what wants the next frame ("" when nothing does).
  double quietSeconds(std::string* why = nullptr, double pollEvery = 0) const;
  // Whether the last frame's per-frame updates and timers changed something on screen (then
  // they may be animating it, and are not only polls).
  bool timersDamaged() const { return scheduler_.everyFrameChanged(); }
  uint64_t frameCount() const { return frames_; }
  float lastDelta() const { return lastDelta_; }

  // True when something visible changed since the canvas was last drawn.
  bool needsDraw() const;
  // Draws the current picture whole (always, even if nothing changed).
  void draw(Renderer& renderer);
  // Brings the director's own canvas up to date when something changed, redrawing only the
  // damaged parts; the canvas is made on first use. Returns true when it drew.
  bool drawIfNeeded();
  Renderer& canvas();
  void setClearColor(Color4B c) { clear_ = c; markSceneChanged(); }

  // --- redrawing only what changed (nodes call these; see Node::markDamaged) --------------
  // A part of the canvas (canvas pixels) must be drawn again; damageAll: all of it.
  void damage(const PixelRect& r);
  void damageAll();
  // A shown node changed: where it was is damaged now, where it is when the frame is drawn.
  void nodeDamaged(Node* node);
  void forgetDamaged(Node* node);
  // Whether a root node (no parent) is drawn: the shown scene, the one fading in, the overlay.
  bool isShownRoot(const Node* root) const;
  // The parts of the canvas drawn since the last call (canvas pixels), for a window to show.
  std::vector<PixelRect> takeCanvasChanges();
  // TESSERA_CHECK_REDRAW=1: every frame drawn in parts (and every window shown in parts) is
  // compared with the whole, and the first difference stops the process.
  static bool checksRedraw();

  Size designSize() const { return Size(kDesignWidth, kDesignHeight); }

  // Ends the running scene and forgets every scene, timer, action and listener (tests).
  void reset();

 private:
  Director();
  ~Director();
  struct Fade;
  void swapTo(Scene* scene, bool transitionDone);
  void stepFade(float dt);
  void drawFadeOverlay(Renderer& renderer);
  // The scene drawn now: the running one, or during the second half of a fade the next one.
  Scene* shownScene() const;
  void drawRoots(Renderer& renderer);
  // The director's canvas, drawn whole / only inside rects.
  void drawWhole();
  void drawParts(const std::vector<PixelRect>& rects);
  // Finds out where the changed nodes draw now (damaging it), noting each for a check after.
  void measureDamaged(std::vector<std::pair<Node*, PixelRect>>& measured);
  void clearDamagedNodes();
  void checkAgainstWhole();

  RefPtr<Scene> running_;
  RefPtr<Scene> next_;
  RefPtr<Node> overlay_;
  std::unique_ptr<Fade> fade_;
  Scheduler scheduler_;
  IntervalClock ambientClock_;
  ActionManager actions_;
  InputDispatcher input_;
  std::unique_ptr<Renderer> canvas_;
  std::unique_ptr<Renderer> measurer_;  // draws nothing, only finds out where nodes draw
  std::unique_ptr<Renderer> checker_;   // the frame drawn whole, with TESSERA_CHECK_REDRAW
  DamageRegion damage_{int(kDesignWidth), int(kDesignHeight)};
  std::vector<Node*> damagedNodes_;
  std::vector<PixelRect> canvasChanges_;
  bool canvasChangedWhole_ = false;
  void (*wake_)() = nullptr;
  uint64_t damageCount_ = 0;  // damage reported so far (the scheduler watches it)
  mutable std::mutex queueLock_;
  std::vector<std::function<void()>> queue_;
  uint64_t frames_ = 0;
  float lastDelta_ = 0;
  bool background_ = false;
  bool zeroNextDelta_ = false;
  // A scene was replaced this frame: once the frame's pool is drained, the pictures only the
  // left scene used are let go.
  bool releasePictures_ = false;
  std::vector<std::function<void()>> releaseSteps_;
  Color4B clear_ = Color4B(0, 0, 0, 255);
};

}  // namespace stage
