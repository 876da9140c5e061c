#pragma once
// The scene-graph node: a transform, a look (opacity, colour, visibility), children, and the
// actions and timers that animate it.
//
// Transform order, from a child's own units to its parent's: move the anchor point to the origin
// (anchor * size), scale, rotate (degrees, positive clockwise), then translate to position. So
// position is where the anchor point sits in the parent, and scaling or rotating happens around
// the anchor. With anchorIgnoredForPosition (scenes and layers) position is the lower-left corner
// instead, while scale and rotation still turn around the anchor.
//
// Opacity cascades: what is drawn is the node's opacity times its parents' (so fading a dialog
// fades everything in it). Colour cascades only where a node asks for it.
#include <functional>
#include <string>
#include <vector>

#include "stage/damage_region.h"
#include "stage/geometry.h"
#include "stage/ref.h"

namespace stage {

class Action;
class Renderer;
class Scene;

// What the driver's `tree` dump shows of a node beyond its geometry. Widgets fill in the fields
// that apply to them; empty strings mean "none".
struct NodeDescription {
  std::string kind = "Node";
  std::string picture;  // the resource name the code gave (a sprite's picture, a button's normal one)
  std::string text;     // a label's text, a button's title
  bool enabled = true;
  bool bright = true;
};

// A change that may affect anything on screen: the next frame is drawn whole. Changes of one
// node mark only that node (its setters do, and changed() in the nodes that draw more), so the
// next frame redraws only where it was and where it is now.
void markSceneChanged();
uint64_t sceneChangeCount();

class Node : public Ref {
 public:
  static Node* create();
  virtual bool init();

  // --- geometry (parent units) -------------------------------------------------------------
  void setPosition(Vec2 p);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  void setX(float x) { setPosition(Vec2(x, position_.y)); }
  void setY(float y) { setPosition(Vec2(position_.x, y)); }
  Vec2 position() const { return position_; }
  float x() const { return position_.x; }
  float y() const { return position_.y; }

  // 0..1 in each direction; (0.5, 0.5) is the centre.
  void setAnchor(Vec2 a);
  void setAnchor(float x, float y) { setAnchor(Vec2(x, y)); }
  Vec2 anchor() const { return anchor_; }
  void setAnchorIgnoredForPosition(bool ignored);
  bool anchorIgnoredForPosition() const { return ignoreAnchor_; }

  virtual void setSize(Size s);
  void setSize(float w, float h) { setSize(Size(w, h)); }
  Size size() const { return size_; }

  void setScale(float s) { setScale(s, s); }
  void setScale(float sx, float sy);
  void setScaleX(float sx) { setScale(sx, scaleY_); }
  void setScaleY(float sy) { setScale(scaleX_, sy); }
  float scale() const { return scaleX_; }
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }

  void setRotation(float degreesClockwise);
  float rotation() const { return rotation_; }

  // --- look --------------------------------------------------------------------------------
  virtual void setOpacity(uint8_t o);
  uint8_t opacity() const { return opacity_; }
  // Own opacity times every ancestor's.
  uint8_t displayedOpacity() const;

  virtual void setColor(Color3B c);
  Color3B color() const { return color_; }
  void setColorCascades(bool on);
  bool colorCascades() const { return cascadeColor_; }
  Color3B displayedColor() const;

  virtual void setVisible(bool v);
  bool isVisible() const { return visible_; }
  // Visible and every ancestor visible.
  bool isVisibleInTree() const;

  // Drawing order among siblings: lower first; equal z keeps the order of arrival.
  void setZ(int z);
  int z() const { return z_; }

  void setTag(int tag) { tag_ = tag; }
  int tag() const { return tag_; }
  void setName(const std::string& name) { name_ = name; }
  const std::string& name() const { return name_; }

  // An object the node keeps alive for the code that built it (a model, a record).
  void setUserObject(Ref* object);
  Ref* userObject() const { return userObject_; }
  void setUserValue(int v) { userValue_ = v; }
  int userValue() const { return userValue_; }

  // --- tree --------------------------------------------------------------------------------
  // The parent retains the child. Adding a child that already has a parent is refused (logged).
  void addChild(Node* child);
  void addChild(Node* child, int z);
  void addChild(Node* child, int z, int tag);
  void addChild(Node* child, int z, const std::string& name);
  // cleanup stops the child's actions and timers (and its children's); pass false to move a
  // node elsewhere with its animations intact.
  void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeChildByName(const std::string& name, bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  void removeFromParent(bool cleanup = true);

  Node* parent() const { return parent_; }
  // In drawing order (sorted by z, stable).
  const std::vector<Node*>& children() const;
  size_t childCount() const { return children_.size(); }
  Node* childByTag(int tag) const;
  Node* childByName(const std::string& name) const;
  // Depth-first search below this node (not the node itself), for names given in layouts.
  Node* descendantByName(const std::string& name) const;
  template <class T>
  T* childAs(const std::string& name) const { return dynamic_cast<T*>(childByName(name)); }
  // The scene this node is in, or nullptr.
  Scene* scene() const;

  // --- life in the running scene -------------------------------------------------------------
  // A node is running while it is part of the running scene (or the director's overlay). Its
  // actions and timers only advance while it runs.
  bool isRunning() const { return running_; }
  virtual void onEnter();
  virtual void onExit();
  // Called after a fade into the scene has finished (at once for a direct replacement).
  virtual void onEnterTransitionDidFinish();
  // Stops this node's actions and timers, and its children's.
  virtual void cleanup();

  // --- transforms ----------------------------------------------------------------------------
  // From this node's units to its parent's.
  Affine localTransform() const;
  // From this node's units to the scene (design units).
  Affine worldTransform() const;
  Vec2 toWorld(Vec2 local) const;
  Vec2 toLocal(Vec2 world) const;
  // World position of the anchor point.
  Vec2 worldPosition() const;
  // The rectangle (0,0,size) in parent units / in world units (axis-aligned bounds).
  Rect boundingBox() const;
  Rect worldBoundingBox() const;
  // True when the world point lies in this node's rectangle (rotation taken into account).
  bool containsWorldPoint(Vec2 world) const;

  // --- actions -------------------------------------------------------------------------------
  // The node retains the action until it is done or stopped. Returns the action.
  Action* runAction(Action* action);
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  void stopAllActions();
  Action* actionByTag(int tag) const;
  size_t runningActionCount() const;
  // An ambient node (a twinkle, a slow drift in the background) has its actions and its
  // per-frame update run only every `seconds` (0: every frame, the default) with all the time
  // gathered since, so they keep their pace and end values while the screen is redrawn for them
  // a fraction as often. Nodes of one interval step on the same frames, sharing their redraws.
  void setAmbientInterval(float seconds) { ambientInterval_ = seconds > 0 ? seconds : 0; }
  float ambientInterval() const { return ambientInterval_; }

  // --- timers --------------------------------------------------------------------------------
  // Calls update(dt) every frame while the node runs.
  void scheduleUpdate(int priority = 0);
  void unscheduleUpdate();
  virtual void update(float dt);
  // Repeats every interval seconds (0: every frame) until unscheduled; rescheduling a key
  // replaces its timer.
  void schedule(std::function<void(float)> fn, float interval, const std::string& key);
  // repeat extra calls after the first (so repeat 0 calls once), the first after delay.
  void schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                const std::string& key);
  void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
  void unschedule(const std::string& key);
  void unscheduleAll();
  bool isScheduled(const std::string& key) const;
  // Holds this node's actions and timers (not its children's) until resume().
  void pause();
  void resume();

  // --- drawing -------------------------------------------------------------------------------
  // Draws the node itself (children are drawn by visit). world maps node units to design
  // units; opacity and color are the displayed values.
  virtual void draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color);
  // Draws the node and its subtree in z order: negative z children first, then the node, then
  // the rest.
  virtual void visit(Renderer& renderer, const Affine& parentWorld, uint8_t parentOpacity,
                     Color3B parentColor);

  // For the driver's `tree` dump.
  virtual void describe(NodeDescription& out) const;

  // --- redrawing only what changed -------------------------------------------------------------
  // This node's pixels change: the next frame redraws where its subtree was drawn last and
  // where it is drawn now. Setters and changed() call it; nothing else needs to.
  void markDamaged();
  // For a node that another node draws inside its own draw() (a button's title) or uses as its
  // stencil: its changes are that host's changes. The host clears it when it goes away.
  void setDrawnBy(Node* host) { drawnBy_ = host; }
  Node* drawnBy() const { return drawnBy_; }
  // Canvas pixels the subtree covered when the director's canvas last drew it (a pixel of
  // margin included); empty until then.
  const PixelRect& paintedBounds() const { return painted_; }

  // Public so that factories can make nodes; code uses create() and reference counting.
  Node();
  ~Node() override;

 protected:
  // A derived node's look changed (texture, text, shape).
  void changed() const { const_cast<Node*>(this)->markDamaged(); }
  void sortChildren() const;
  // Children never change order of arrival under sorting, even with equal z.
  uint64_t arrival_ = 0;

 private:
  friend class Director;
  void detachChild(size_t index, bool cleanup);
  void setRunningTree(bool running);
  // From the parent's drawing context to this node's, exactly as visit goes down: world
  // transform, opacity, and the colour passed on to children. Returns the node's own colour.
  Color3B descend(Affine& world, uint8_t& opacity, Color3B& passDown) const;
  // The node whose bounds cover this node's pixels (itself, or the host it is drawn by), when
  // it is on screen; nullptr when it is not (no shown scene above it, or a hidden ancestor).
  Node* shownDamageTarget();

  Vec2 position_;
  Vec2 anchor_;
  Size size_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  float ambientInterval_ = 0;
  float updatePending_ = 0;  // update time gathered while ambient
  uint8_t opacity_ = 255;
  Color3B color_;
  bool cascadeColor_ = false;
  bool visible_ = true;
  bool ignoreAnchor_ = false;
  bool running_ = false;
  bool enteredTransition_ = false;
  int z_ = 0;
  int tag_ = -1;
  int userValue_ = 0;
  std::string name_;
  Ref* userObject_ = nullptr;
  Node* parent_ = nullptr;
  mutable std::vector<Node*> children_;
  mutable bool childrenUnsorted_ = false;
  // What the director's canvas knows of the node.
  PixelRect painted_;
  bool paintedKnown_ = false;
  bool damaged_ = false;  // changed since the last frame; its new bounds are not known yet
  Node* drawnBy_ = nullptr;
};

}  // namespace stage
