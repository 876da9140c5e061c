/*
 * Routes one finger's touch and the key events to registered listeners. A touch going down and
 * every key take a fresh list of listeners, ordered by where their nodes fall in the drawing
 * order; moves and the end of a touch go to the listeners that claimed it in touchDown. Callbacks
 * may remove listeners while a dispatch runs: removal then only sets a flag, depth_ counts the
 * running dispatches, and purge drops the flagged ones once it is back at zero. The dispatcher
 * holds one reference for each registered listener and a further one for each claim.
 */
#include "stage/input.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "stage/director.h"
#include "stage/node.h"

namespace stage {

TouchListener* TouchListener::create() { return makeAutoreleased<TouchListener>(); }
KeyListener* KeyListener::create() { return makeAutoreleased<KeyListener>(); }

namespace {

struct Visit {
  size_t index;
  bool visible;
};

// Drawing order of every node of the running scene and the overlay (the overlay is on top).
void walk(Node* n, bool visible, std::unordered_map<const Node*, Visit>& out, size_t& counter) {
  // A hidden ancestor hides its whole subtree, but hidden nodes still get an index, since key
  // listeners are ordered by it whatever their visibility.
  visible = visible && n->isVisible();
  const auto& kids = n->children();
  size_t i = 0;
  // Children must come in rising z for this split: with childless children at z -1, 0 and 2, the
  // one at -1 gets index 0, the parent 1 and the others 2 and 3.
  for (; i < kids.size() && kids[i]->z() < 0; ++i) walk(kids[i], visible, out, counter);
  out[n] = Visit{counter++, visible};
  for (; i < kids.size(); ++i) walk(kids[i], visible, out, counter);
}

std::unordered_map<const Node*, Visit> drawingOrder() {
  std::unordered_map<const Node*, Visit> order;
  size_t counter = 0;
  Director& d = Director::instance();
  if (Scene* s = d.runningScene()) walk(s, true, order, counter);
  // The counter runs on from the scene, so overlay nodes get higher indices than the scene's.
  walk(d.overlay(), true, order, counter);
  return order;
}

const std::unordered_map<std::string, Key>& names() {
  static const auto* m = [] {
    auto* m = new std::unordered_map<std::string, Key>{
        {"back", Key::Back},   {"escape", Key::Back}, {"enter", Key::Enter}, {"return", Key::Enter},
        {"space", Key::Space}, {"tab", Key::Tab},     {"delete", Key::Delete}, {"left", Key::Left},
        {"right", Key::Right}, {"up", Key::Up},       {"down", Key::Down},   {"plus", Key::Plus},
        {"minus", Key::Minus}, {"backspace", Key::Backspace}, {"multiply", Key::Multiply},
        {"divide", Key::Divide}, {"leftparen", Key::LeftParen}, {"rightparen", Key::RightParen},
        {"+", Key::Plus},       {"-", Key::Minus},       {"*", Key::Multiply},  {"/", Key::Divide},
        {"(", Key::LeftParen},  {")", Key::RightParen}, {"equals", Key::Equals}, {"=", Key::Equals}};
    // Relies on Num0 to Num9 and A to Z being consecutive in the enum: '3' maps to Num0 + 3, which
    // is Num3.
    for (int i = 0; i <= 9; ++i) (*m)[std::string(1, char('0' + i))] = Key(int(Key::Num0) + i);
    for (int i = 0; i < 26; ++i) (*m)[std::string(1, char('a' + i))] = Key(int(Key::A) + i);
    return m;
  }();
  return *m;
}

}  // namespace

Key keyFromName(const std::string& name) {
  std::string l = name;
  for (auto& c : l) c = char(std::tolower(static_cast<unsigned char>(c)));
  auto it = names().find(l);
  return it == names().end() ? Key::Unknown : it->second;
}

std::string keyName(Key key) {
  // Keys with several names are answered by hand first, as the map's unspecified iteration order
  // would otherwise decide between, say, "back" and "escape".
  if (key == Key::Back) return "back";
  if (key == Key::Enter) return "enter";
  if (key == Key::Plus) return "plus";
  if (key == Key::Minus) return "minus";
  if (key == Key::Multiply) return "multiply";
  if (key == Key::Divide) return "divide";
  if (key == Key::LeftParen) return "leftparen";
  if (key == Key::RightParen) return "rightparen";
  if (key == Key::Equals) return "equals";
  for (auto& [n, k] : names())
    if (k == key) return n;
  return "unknown";
}

InputDispatcher::InputDispatcher() = default;

InputDispatcher::~InputDispatcher() {
  // Process exit: nodes may be gone; only drop our references.
  for (auto* l : touch_) l->release();
  for (auto* l : keys_) l->release();
  for (auto* l : claimed_) l->release();
}

void InputDispatcher::addTouchListener(TouchListener* listener, Node* owner) {
  if (!listener || std::find(touch_.begin(), touch_.end(), listener) != touch_.end()) return;
  listener->retain();
  listener->owner_ = owner;
  listener->fixedPriority_ = 0;
  listener->removed_ = false;
  // Breaks ties between listeners of equal rank: the one added earlier is asked first.
  listener->order_ = ++counter_;
  touch_.push_back(listener);
}

void InputDispatcher::addFixedTouchListener(TouchListener* listener, int priority) {
  addTouchListener(listener, nullptr);
  // Set after the add, which resets it to 0. A priority of 0 would mean scene-graph order, where a
  // listener without an owner is skipped, so it becomes -1.
  if (listener) listener->fixedPriority_ = priority == 0 ? -1 : priority;
}

void InputDispatcher::removeTouchListener(TouchListener* listener) {
  if (!listener || listener->removed_) return;
  if (std::find(touch_.begin(), touch_.end(), listener) == touch_.end()) return;
  listener->removed_ = true;
  purge();
}

void InputDispatcher::addKeyListener(KeyListener* listener, Node* owner) {
  if (!listener || std::find(keys_.begin(), keys_.end(), listener) != keys_.end()) return;
  listener->retain();
  listener->owner_ = owner;
  listener->removed_ = false;
  listener->order_ = ++counter_;
  keys_.push_back(listener);
}

void InputDispatcher::removeKeyListener(KeyListener* listener) {
  if (!listener || listener->removed_) return;
  if (std::find(keys_.begin(), keys_.end(), listener) == keys_.end()) return;
  listener->removed_ = true;
  purge();
}

void InputDispatcher::removeListenersOf(Node* owner) {
  bool any = false;
  for (auto* l : touch_)
    if (l->owner_ == owner && !l->removed_) {
      l->removed_ = true;
      any = true;
    }
  for (auto* l : keys_)
    if (l->owner_ == owner && !l->removed_) {
      l->removed_ = true;
      any = true;
    }
  if (any) {
    // The owner is going away: never let anything reach it through a stale pointer.
    for (auto* l : touch_) if (l->owner_ == owner) l->owner_ = nullptr;
    for (auto* l : keys_) if (l->owner_ == owner) l->owner_ = nullptr;
    purge();
  }
  // Catches listeners removed earlier, and so no longer in touch_, that still hold a claim on the
  // active touch and a pointer to this owner.
  for (auto* l : claimed_)
    if (l->owner_ == owner) {
      l->removed_ = true;
      l->owner_ = nullptr;
    }
}

void InputDispatcher::clear() {
  // Claims are not released here; the flag keeps those listeners from hearing the rest of the
  // touch.
  for (auto* l : touch_) l->removed_ = true;
  for (auto* l : keys_) l->removed_ = true;
  purge();
}

void InputDispatcher::purge() {
  if (depth_ > 0) return;
  auto drop = [](auto& list) {
    // Compacts in place and keeps the order: A, removed B, C becomes A, C, and the leftover tail
    // is erased.
    auto keep = list.begin();
    for (auto* l : list) {
      if (l->removed_)
        l->release();
      else
        *keep++ = l;
    }
    list.erase(keep, list.end());
  };
  // Claimed touches keep their own reference; a removed listener just stops hearing.
  drop(touch_);
  drop(keys_);
}

std::vector<TouchListener*> InputDispatcher::orderedTouchListeners() const {
  auto order = drawingOrder();
  struct Item {
    TouchListener* l;
    int group;       // 0 fixed before, 1 scene graph, 2 fixed after
    long long rank;  // lower is asked first
  };
  std::vector<Item> items;
  for (auto* l : touch_) {
    if (l->removed_ || !l->enabled_) continue;
    if (l->fixedPriority_ != 0) {
      items.push_back({l, l->fixedPriority_ < 0 ? 0 : 2, (long long)l->fixedPriority_});
      continue;
    }
    if (!l->owner_ || !l->owner_->isRunning()) continue;
    auto it = order.find(l->owner_);
    if (it == order.end() || !it->second.visible) continue;
    // Negated so that the node drawn last sorts first: index 7 gives -7, ahead of index 3 with -3.
    items.push_back({l, 1, -(long long)it->second.index});
  }
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.group != b.group) return a.group < b.group;
    if (a.rank != b.rank) return a.rank < b.rank;
    return a.l->order_ < b.l->order_;
  });
  std::vector<TouchListener*> out;
  for (auto& i : items) out.push_back(i.l);
  return out;
}

std::vector<KeyListener*> InputDispatcher::orderedKeyListeners() const {
  auto order = drawingOrder();
  std::vector<std::pair<long long, KeyListener*>> items;
  for (auto* l : keys_) {
    if (l->removed_ || !l->enabled_) continue;
    if (!l->owner_) {
      // Far below any rank an index gives, so listeners without a node hear keys first.
      items.push_back({-(1ll << 60), l});
      continue;
    }
    // Unlike touches, keys also reach a listener whose node is hidden; it need only be running and
    // part of the scene or the overlay.
    if (!l->owner_->isRunning()) continue;
    auto it = order.find(l->owner_);
    if (it == order.end()) continue;
    items.push_back({-(long long)it->second.index, l});
  }
  std::stable_sort(items.begin(), items.end(), [](auto& a, auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return a.second->order_ < b.second->order_;
  });
  std::vector<KeyListener*> out;
  for (auto& i : items) out.push_back(i.second);
  return out;
}

Node* InputDispatcher::frontModal() const {
  for (auto* l : orderedTouchListeners())
    if (l->modal_ && l->owner_) return l->owner_;
  return nullptr;
}

namespace {
// Keeps listeners and their nodes alive while their callbacks run.
template <class L>
struct Hold {
  std::vector<L*> listeners;
  std::vector<Node*> owners;
  explicit Hold(const std::vector<L*>& ls) : listeners(ls) {
    for (auto* l : listeners) {
      l->retain();
      Node* o = l->isRemoved() ? nullptr : l->owner();
      if (o) o->retain();
      owners.push_back(o);
    }
  }
  ~Hold() {
    for (size_t i = 0; i < listeners.size(); ++i) {
      // The owner goes first: if this destroys it, its removeListenersOf runs while the listener
      // is still held here.
      if (owners[i]) owners[i]->release();
      listeners[i]->release();
    }
  }
};
}  // namespace

void InputDispatcher::touchDown(Vec2 p) {
  // Comes before the blocked check, so a touch still active is ended even when the new one is
  // ignored.
  if (active_) touchCancel();
  if (blocked_) return;
  current_ = Touch{p, p, p};
  active_ = true;
  Hold<TouchListener> hold(orderedTouchListeners());
  ++depth_;
  for (auto* l : hold.listeners) {
    if (l->removed_ || !l->enabled_ || !l->onBegan) continue;
    auto began = l->onBegan;  // the callback may replace itself
    if (!began(current_)) continue;
    // A listener removed by its own callback makes no claim, and the touch goes on to the next one
    // even if it swallows.
    if (l->removed_) continue;
    l->retain();
    claimed_.push_back(l);
    if (l->swallow_) break;
  }
  --depth_;
  purge();
}

void InputDispatcher::touchMove(Vec2 p) {
  if (!active_) return;
  current_.previous = current_.location;
  current_.location = p;
  // Works on a copy, since a callback may end the touch and empty claimed_.
  Hold<TouchListener> hold(claimed_);
  ++depth_;
  for (auto* l : hold.listeners) {
    if (l->removed_ || !l->enabled_ || !l->onMoved) continue;
    auto moved = l->onMoved;
    moved(current_);
  }
  --depth_;
  purge();
}

void InputDispatcher::touchUp(Vec2 p) {
  if (!active_) return;
  current_.previous = current_.location;
  current_.location = p;
  finishTouch(&TouchListener::onEnded);
}

void InputDispatcher::touchCancel() {
  if (!active_) return;
  finishTouch(&TouchListener::onCancelled);
}

void InputDispatcher::finishTouch(std::function<void(const Touch&)> TouchListener::*handler) {
  // State is cleared before any callback, so one that starts a new touch fills a fresh claimed_
  // instead of cancelling this touch again.
  active_ = false;
  std::vector<TouchListener*> claimed;
  claimed.swap(claimed_);
  {
    Hold<TouchListener> hold(claimed);
    ++depth_;
    for (auto* l : hold.listeners) {
      // enabled_ is not checked: a listener disabled during the touch still hears how it ended.
      if (l->removed_ || !(l->*handler)) continue;
      auto call = l->*handler;  // a copy: the handler may replace itself
      call(current_);
    }
    --depth_;
  }
  for (auto* l : claimed) l->release();
  purge();
}

void InputDispatcher::dispatchKey(Key k, bool down) {
  Hold<KeyListener> hold(orderedKeyListeners());
  ++depth_;
  for (auto* l : hold.listeners) {
    if (l->removed_ || !l->enabled_) continue;
    auto fn = down ? l->onPressed : l->onReleased;
    const Key heard = k == Key::Backspace && !l->hearsBackspace_ ? Key::Back : k;
    // Asked before the callback, which may change what the listener keeps.
    auto keeps = l->keeps_;
    bool kept = keeps && keeps(heard);
    if (down && kept) {
      l->keptDown_.push_back(heard);
    } else if (!down) {
      // The record made on the press wins over what keeps answers now, and is used up by the
      // release.
      auto was = std::find(l->keptDown_.begin(), l->keptDown_.end(), heard);
      if (was != l->keptDown_.end()) {
        l->keptDown_.erase(was);
        kept = true;
      }
    }
    if (fn) fn(heard);
    // A swallowing listener stops the key only if it has a callback for this direction; with
    // onPressed alone, releases go on to those behind. A kept key stops even without a callback.
    if (kept || (fn && l->swallow_)) break;
  }
  --depth_;
  purge();
}

void InputDispatcher::keyDown(Key k) { dispatchKey(k, true); }
void InputDispatcher::keyUp(Key k) { dispatchKey(k, false); }

TouchListener* listenTouches(Node* owner, bool swallow) {
  TouchListener* l = TouchListener::create();
  l->setSwallow(swallow);
  // The new listener is autoreleased; the dispatcher's reference keeps it alive.
  Director::instance().input().addTouchListener(l, owner);
  return l;
}

TouchListener* guardAsModal(Node* owner) {
  TouchListener* l = listenTouches(owner, true);
  l->setModal(true);
  // A replacement onBegan must also answer true, or touches pass through to what lies behind.
  l->onBegan = [](const Touch&) { return true; };
  return l;
}

KeyListener* listenKeys(Node* owner) {
  KeyListener* l = KeyListener::create();
  Director::instance().input().addKeyListener(l, owner);
  return l;
}

}  // namespace stage

