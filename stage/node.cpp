/*
 * Keeps a tree of drawable nodes and carries state both ways along it. Drawing goes down: visit
 * combines each node's transform, opacity and colour with what its parent handed it, and records
 * the pixels covered. Change reports go up: a setter that really changes a value calls
 * markDamaged, which climbs to the root to see whether the node is on screen and whom to redraw.
 * Adding and removing children drives onEnter and onExit, which resume and pause the node's timers
 * and actions; those live in the Director's scheduler and action list, keyed by the node.
 */
#include "stage/node.h"

#include <algorithm>

#include "stage/action.h"
#include "stage/director.h"
#include "stage/scene.h"
#include "util/log.h"

namespace stage {

namespace {
uint64_t g_changes = 1;
// One counter serves all nodes, so no two arrival numbers are equal and siblings with the same z
// have a definite order.
uint64_t g_arrival = 0;

// Adding 127 rounds to nearest instead of truncating: 128 * 129 = 16512 gives 65, where plain
// division by 255 gives 64. A factor of 255 leaves the other value unchanged.
uint8_t mulByte(uint8_t a, uint8_t b) { return uint8_t((unsigned(a) * unsigned(b) + 127) / 255); }
Color3B mulColor(Color3B a, Color3B b) {
  return Color3B(mulByte(a.r, b.r), mulByte(a.g, b.g), mulByte(a.b, b.b));
}
}  // namespace

// The count moves here alone; markDamaged does not touch it, so sceneChangeCount() says nothing
// about changes to single nodes.
void markSceneChanged() {
  ++g_changes;
  Director::instance().damageAll();
}
uint64_t sceneChangeCount() { return g_changes; }

Node* Node::create() { return makeAutoreleased<Node>(); }

Node::Node() { arrival_ = ++g_arrival; }

bool Node::init() { return true; }

Node::~Node() {
  for (Node* c : children_) {
    // Cleared before the release, so a child that something else still holds is not left pointing
    // at a destroyed parent.
    c->parent_ = nullptr;
    c->release();
  }
  children_.clear();
  if (userObject_) userObject_->release();
  // These services were given this node's address as target or owner, so they must drop it before
  // the memory goes.
  Director& d = Director::instance();
  if (damaged_) d.forgetDamaged(this);
  d.actions().dropAllFrom(this);
  d.scheduler().unscheduleAll(this);
  d.input().removeListenersOf(this);
}

// --- geometry ----------------------------------------------------------------------------------

void Node::setPosition(Vec2 p) {
  if (p == position_) return;
  position_ = p;
  markDamaged();
}

void Node::setAnchor(Vec2 a) {
  if (a == anchor_) return;
  anchor_ = a;
  markDamaged();
}

void Node::setAnchorIgnoredForPosition(bool ignored) {
  if (ignored == ignoreAnchor_) return;
  ignoreAnchor_ = ignored;
  markDamaged();
}

void Node::setSize(Size s) {
  if (s == size_) return;
  size_ = s;
  markDamaged();
}

void Node::setScale(float sx, float sy) {
  if (sx == scaleX_ && sy == scaleY_) return;
  scaleX_ = sx;
  scaleY_ = sy;
  markDamaged();
}

void Node::setRotation(float degrees) {
  if (degrees == rotation_) return;
  rotation_ = degrees;
  markDamaged();
}

// --- look ----------------------------------------------------------------------------------------

void Node::setOpacity(uint8_t o) {
  if (o == opacity_) return;
  opacity_ = o;
  markDamaged();
}

// Rounds at each ancestor: 128 under two parents at 128 gives 64, then 32. Visibility is not
// considered, so a hidden node still reports its opacity.
uint8_t Node::displayedOpacity() const {
  uint8_t o = opacity_;
  for (Node* p = parent_; p; p = p->parent_) o = mulByte(o, p->opacity_);
  return o;
}

void Node::setColor(Color3B c) {
  if (c == color_) return;
  color_ = c;
  markDamaged();
}

void Node::setColorCascades(bool on) {
  if (on == cascadeColor_) return;
  cascadeColor_ = on;
  markDamaged();
}

// An ancestor that does not cascade is skipped, but the walk goes on: a cascading grandparent
// still tints the node, just as descend passes its colour through.
Color3B Node::displayedColor() const {
  Color3B c = color_;
  for (Node* p = parent_; p; p = p->parent_)
    if (p->cascadeColor_) c = mulColor(c, p->color_);
  return c;
}

void Node::setVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  markDamaged();
}

bool Node::isVisibleInTree() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->visible_) return false;
  return true;
}

void Node::setZ(int z) {
  if (z == z_) return;
  z_ = z;
  // A new arrival number puts the node after the siblings already at that z: moved from 0 to 1, it
  // is drawn over those that were at 1 before. Setting the same z again returns above and keeps
  // its place.
  arrival_ = ++g_arrival;
  if (parent_) parent_->childrenUnsorted_ = true;
  markDamaged();
}

void Node::setUserObject(Ref* object) {
  // Retain comes before release, so setting the object already held cannot destroy it in between.
  if (object) object->retain();
  if (userObject_) userObject_->release();
  userObject_ = object;
}

// --- tree ----------------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->z_ : 0); }

// The z given here replaces the child's own. The child is fully linked before it is marked or
// entered, because markDamaged climbs through parent_ and onEnter handlers may look at the tree.
void Node::addChild(Node* child, int z) {
  if (!child) {
    TLOGE("stage", "addChild: no child given");
    return;
  }
  if (child->parent_) {
    TLOGE("stage", "addChild: node '%s' already has a parent", child->name_.c_str());
    return;
  }
  if (child == this) {
    TLOGE("stage", "addChild: a node cannot be its own child");
    return;
  }
  child->retain();
  child->parent_ = this;
  child->z_ = z;
  child->arrival_ = ++g_arrival;
  children_.push_back(child);
  childrenUnsorted_ = true;
  // Whatever it drew elsewhere before, it is drawn here now.
  child->paintedKnown_ = false;
  child->markDamaged();
  if (running_) {
    child->setRunningTree(true);
    // A parent whose transition is already over will not pass the call on again, so a late child
    // gets it now. Otherwise it arrives with the parent's own call.
    if (enteredTransition_) child->onEnterTransitionDidFinish();
  }
}

void Node::addChild(Node* child, int z, int tag) {
  // Set before the child is added, so its onEnter can already read the tag.
  if (child) child->tag_ = tag;
  addChild(child, z);
}

void Node::addChild(Node* child, int z, const std::string& name) {
  if (child) child->name_ = name;
  addChild(child, z);
}

void Node::setRunningTree(bool running) {
  if (running)
    onEnter();
  else
    onExit();
}

// The index is used just once, at the top, since handlers may reorder the list. The child's damage
// is worked out while parent_ is still set; once unlinked, it could no longer be traced to the
// shown scene.
void Node::detachChild(size_t index, bool cleanupChild) {
  Node* child = children_[index];
  // Keep the child alive through its own onExit, whatever that does.
  child->retain();
  if (running_ && child->running_) child->onExit();
  if (cleanupChild) child->cleanup();
  // onExit may have changed the list; look the child up again.
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) {
    // Where it was drawn is drawn again without it.
    if (Node* shown = child->shownDamageTarget()) {
      // A child drawn through a host has that host redrawn. Otherwise the child's last painted
      // rectangle is reported instead of the child itself, which is about to leave the tree.
      if (shown != child)
        shown->markDamaged();
      else if (child->paintedKnown_)
        Director::instance().damage(child->painted_);
    }
    children_.erase(it);
    child->parent_ = nullptr;
    child->paintedKnown_ = false;
    // Gives up the list's reference; the release below gives up the temporary one taken at the
    // top, and may destroy the child.
    child->release();
  }
  child->release();
}

void Node::removeChild(Node* child, bool cleanupChild) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  detachChild(size_t(it - children_.begin()), cleanupChild);
}

void Node::removeChildByTag(int tag, bool cleanupChild) {
  if (Node* c = childByTag(tag)) removeChild(c, cleanupChild);
}

void Node::removeChildByName(const std::string& name, bool cleanupChild) {
  if (Node* c = childByName(name)) removeChild(c, cleanupChild);
}

void Node::removeAllChildren(bool cleanupChild) {
  while (!children_.empty()) detachChild(children_.size() - 1, cleanupChild);
}

// The parent's reference may be the last one, so the node may no longer exist when this returns.
void Node::removeFromParent(bool cleanupSelf) {
  if (parent_) parent_->removeChild(this, cleanupSelf);
}

// Sorting waits until the order is needed, so adding many children costs one sort. With z and
// arrival (0, 5), (-1, 9), (0, 3) the result is (-1, 9), (0, 3), (0, 5).
void Node::sortChildren() const {
  if (!childrenUnsorted_) return;
  std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
    if (a->z_ != b->z_) return a->z_ < b->z_;
    return a->arrival_ < b->arrival_;
  });
  childrenUnsorted_ = false;
}

// This is the live list, not a copy: adding or removing children while iterating over it
// invalidates the iteration. The life-cycle methods below copy it first for that reason.
const std::vector<Node*>& Node::children() const {
  sortChildren();
  return children_;
}

// The first match in drawing order wins. Nodes start with tag -1, so looking for -1 finds the
// first child without a tag of its own.
Node* Node::childByTag(int tag) const {
  for (Node* c : children()) if (c->tag_ == tag) return c;
  return nullptr;
}

Node* Node::childByName(const std::string& name) const {
  for (Node* c : children()) if (c->name_ == name) return c;
  return nullptr;
}

// Each child's whole subtree is searched before its next sibling, so a deep match under an early
// child wins over a direct child that comes later.
Node* Node::descendantByName(const std::string& name) const {
  for (Node* c : children()) {
    if (c->name_ == name) return c;
    if (Node* d = c->descendantByName(name)) return d;
  }
  return nullptr;
}

Scene* Node::scene() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// --- life ------------------------------------------------------------------------------------------

void Node::onEnter() {
  // Set before the walk, so a child that a handler adds meanwhile is entered by addChild. The
  // copied list holds its nodes alive, and the test in the loop passes over those that were
  // removed or are already running.
  running_ = true;
  resume();
  std::vector<RefPtr<Node>> kids(children().begin(), children().end());
  for (auto& c : kids)
    if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onExit() {
  running_ = false;
  // Reset so that, on entering again, children added before the next transition ends wait for it.
  enteredTransition_ = false;
  pause();
  std::vector<RefPtr<Node>> kids(children().begin(), children().end());
  for (auto& c : kids)
    if (c->parent_ == this && c->running_) c->onExit();
}

void Node::onEnterTransitionDidFinish() {
  enteredTransition_ = true;
  std::vector<RefPtr<Node>> kids(children().begin(), children().end());
  for (auto& c : kids)
    if (c->parent_ == this) c->onEnterTransitionDidFinish();
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAll();
  std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
  for (auto& c : kids) c->cleanup();
}

// --- transforms --------------------------------------------------------------------------------------

Affine Node::localTransform() const {
  Vec2 ap(anchor_.x * size_.width, anchor_.y * size_.height);
  Vec2 at = ignoreAnchor_ ? position_ + ap : position_;
  Affine t = Affine::translation(at.x, at.y);
  if (rotation_ != 0) t = t * Affine::rotationClockwise(rotation_);
  if (scaleX_ != 1 || scaleY_ != 1) t = t * Affine::scaling(scaleX_, scaleY_);
  if (ap.x != 0 || ap.y != 0) t = t * Affine::translation(-ap.x, -ap.y);
  return t;
}

Affine Node::worldTransform() const {
  Affine t = localTransform();
  for (Node* p = parent_; p; p = p->parent_) t = p->localTransform() * t;
  return t;
}

Vec2 Node::toWorld(Vec2 local) const { return worldTransform().apply(local); }
Vec2 Node::toLocal(Vec2 world) const { return worldTransform().inverse().apply(world); }

Vec2 Node::worldPosition() const {
  return toWorld(Vec2(anchor_.x * size_.width, anchor_.y * size_.height));
}

Rect Node::boundingBox() const {
  return localTransform().applyToRect(Rect(0, 0, size_.width, size_.height));
}

Rect Node::worldBoundingBox() const {
  return worldTransform().applyToRect(Rect(0, 0, size_.width, size_.height));
}

bool Node::containsWorldPoint(Vec2 world) const {
  return Rect(0, 0, size_.width, size_.height).contains(toLocal(world));
}

// --- actions ------------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
  if (!action) return nullptr;
  // The last argument says that the node is not running yet; resume() in onEnter sets such actions
  // going.
  Director::instance().actions().add(action, this, !running_);
  return action;
}

void Node::stopAction(Action* action) { Director::instance().actions().remove(action); }
void Node::stopActionByTag(int tag) { Director::instance().actions().removeByTag(tag, this); }
void Node::stopAllActions() { Director::instance().actions().removeAllFrom(this); }
Action* Node::actionByTag(int tag) const { return Director::instance().actions().byTag(tag, this); }
size_t Node::runningActionCount() const { return Director::instance().actions().countFor(this); }

// --- timers ---------------------------------------------------------------------------------------------

void Node::scheduleUpdate(int priority) {
  Director::instance().scheduler().scheduleUpdate(
      this, priority,
      [this](float dt) {
        // Time is added up before the ambient test, so skipped frames are not lost: if the clock
        // crosses on the third frame of 0.02 s, update receives 0.06.
        updatePending_ += dt;
        if (ambientInterval_ > 0 && !Director::instance().ambientClock().crossed(ambientInterval_)) return;
        const float gathered = updatePending_;
        updatePending_ = 0;
        update(gathered);
      },
      !running_, this, &ambientInterval_);
}

void Node::unscheduleUpdate() { Director::instance().scheduler().unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key) {
  schedule(std::move(fn), interval, Scheduler::kRepeatForever, 0, key);
}

void Node::schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                    const std::string& key) {
  Director::instance().scheduler().schedule(this, key, std::move(fn), interval, repeat, delay,
                                            !running_, this);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
  Director::instance().scheduler().scheduleOnce(this, key, std::move(fn), delay, !running_, this);
}

void Node::unschedule(const std::string& key) { Director::instance().scheduler().unschedule(this, key); }

void Node::unscheduleAll() { Director::instance().scheduler().unscheduleAll(this); }

bool Node::isScheduled(const std::string& key) const {
  return Director::instance().scheduler().isScheduled(this, key);
}

void Node::pause() {
  Director::instance().scheduler().pauseTarget(this);
  Director::instance().actions().pauseTarget(this);
}

void Node::resume() {
  Director::instance().scheduler().resumeTarget(this);
  Director::instance().actions().resumeTarget(this);
}

// --- drawing ------------------------------------------------------------------------------------------------

void Node::draw(Renderer&, const Affine&, uint8_t, Color3B) {}

// Opacity is passed on regardless, colour just when this node cascades. A red node without
// cascading under a white context is drawn red, yet its children still receive white.
Color3B Node::descend(Affine& world, uint8_t& opacity, Color3B& passDown) const {
  world = world * localTransform();
  opacity = mulByte(opacity_, opacity);
  Color3B col = mulColor(color_, passDown);
  if (cascadeColor_) passDown = col;
  return col;
}

void Node::visit(Renderer& renderer, const Affine& parentWorld, uint8_t parentOpacity,
                 Color3B parentColor) {
  const bool records = renderer.recordsBounds();
  if (!visible_) {
    if (records) {
      // A hidden node covers nothing, and that counts as known bounds. Showing it again marks it
      // damaged, which forces a fresh draw.
      painted_ = PixelRect{};
      paintedKnown_ = true;
    }
    return;
  }
  // A subtree that drew nowhere near the part being drawn is left as it is.
  const bool fresh = damaged_ || !paintedKnown_;
  if (records && !fresh && renderer.skips(painted_)) {
    // The skipped subtree still adds its old bounds to the record of the node above, whose own
    // rectangle would otherwise shrink and no longer cover it.
    renderer.addBounds(painted_);
    return;
  }
  if (records) {
    renderer.beginBounds();
    // When this node has changed, its descendants' stored bounds may describe the old place, so
    // they must not be skipped on that basis. The matching call below uses the same saved flag,
    // which keeps the pair balanced.
    if (fresh) renderer.forceVisits(true);
  }
  Affine world = parentWorld;
  uint8_t op = parentOpacity;
  Color3B passDown = parentColor;
  Color3B col = descend(world, op, passDown);
  sortChildren();
  // Keep the list alive as it is: drawing never changes the tree, but be strict about it.
  size_t i = 0, n = children_.size();
  // The index carries on into the second loop: children at z -1, 0 and 2 are drawn as -1, the node
  // itself, 0, 2.
  for (; i < n && children_[i]->z_ < 0; ++i) children_[i]->visit(renderer, world, op, passDown);
  draw(renderer, world, op, col);
  for (; i < n; ++i) children_[i]->visit(renderer, world, op, passDown);
  if (records) {
    if (fresh) renderer.forceVisits(false);
    painted_ = renderer.endBounds();
    paintedKnown_ = true;
  }
}

// --- redrawing only what changed -------------------------------------------------------------------

Node* Node::shownDamageTarget() {
  Node* target = this;
  Node* n = this;
  bool hidden = false;
  // The guard only matters for a host chain that loops back on itself.
  for (int guard = 0; guard < 100000; ++guard) {
    if (n->parent_) {
      n = n->parent_;
      hidden = hidden || !n->visible_;
    } else if (n->drawnBy_) {
      // At a root without a parent the search moves to the host, which becomes the target. Hidden
      // ancestors below the host no longer count, and the climb continues from there. For a title
      // drawn by a button in a shown scene, the button is returned.
      target = n = n->drawnBy_;
      hidden = false;
    } else {
      break;
    }
  }
  if (hidden || !Director::instance().isShownRoot(n)) return nullptr;
  return target;
}

void Node::markDamaged() {
  Node* target = shownDamageTarget();
  // A target already flagged is not reported again, and a change off screen reports nothing;
  // addChild marks the subtree's top node when it is attached.
  if (target && !target->damaged_) Director::instance().nodeDamaged(target);
}

void Node::describe(NodeDescription& out) const { out.kind = "Node"; }

}  // namespace stage
