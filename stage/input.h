#pragma once
// Touch and key input. One finger at a time (the desktop's mouse is the finger).
//
// Touch listeners belong to a node and are asked front to back: the node drawn last (on top) is
// asked first, in scene-graph order. A listener that answers true to onBegan claims the touch and
// receives its moves and its end; when it also swallows, nobody behind it hears of the touch.
// Listeners whose node is not running or not visible (itself or an ancestor) are skipped.
// Callbacks may remove their own listener or node; destruction waits until the dispatch ends.
#include <functional>
#include <string>
#include <vector>

#include "stage/geometry.h"
#include "stage/ref.h"

namespace stage {

class Node;

struct Touch {
  Vec2 location;       // design units
  Vec2 previous;       // location at the previous event of this touch
  Vec2 start;          // where the finger went down
  Vec2 delta() const { return location - previous; }
};

class TouchListener : public Ref {
 public:
  static TouchListener* create();
  bool init() { return true; }

  std::function<bool(const Touch&)> onBegan;
  std::function<void(const Touch&)> onMoved;
  std::function<void(const Touch&)> onEnded;
  std::function<void(const Touch&)> onCancelled;

  void setSwallow(bool s) { swallow_ = s; }
  bool swallows() const { return swallow_; }
  void setEnabled(bool e) { enabled_ = e; }
  bool enabled() const { return enabled_; }
  // A modal listener claims every touch that reaches it (a dialog's dim): whatever is drawn
  // behind its node is out of reach, for the keyboard's focus as for a finger.
  void setModal(bool m) { modal_ = m; }
  bool modal() const { return modal_; }
  Node* owner() const { return owner_; }
  // Removed from the dispatcher (it may still be finishing a callback).
  bool isRemoved() const { return removed_; }

 private:
  friend class InputDispatcher;
  bool swallow_ = false;
  bool enabled_ = true;
  bool removed_ = false;
  bool modal_ = false;
  Node* owner_ = nullptr;
  int fixedPriority_ = 0;  // 0: scene-graph order
  uint64_t order_ = 0;
};

enum class Key {
  Unknown, Back, Enter, Space, Tab, Delete, Left, Right, Up, Down,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Plus, Minus,
  // Keys for typing arithmetic. Backspace reaches a listener as Back unless it asks to hear
  // Backspace itself (a screen where it erases), so everywhere else it stays a back key.
  Backspace, Multiply, Divide, LeftParen, RightParen, Equals,
};

// "back", "enter", "space", "tab", "delete", "left", "right", "up", "down", "0".."9", "a".."z",
// "plus", "minus", "backspace", "multiply", "divide", "leftparen", "rightparen", "equals" and the
// signs "+", "-", "*", "/", "(", ")", "=" (case-insensitive); Key::Unknown otherwise.
Key keyFromName(const std::string& name);
std::string keyName(Key key);

// Every key listener of a running node hears every key, front to back; a swallowing listener
// stops the key from reaching the ones behind it.
class KeyListener : public Ref {
 public:
  static KeyListener* create();
  bool init() { return true; }

  std::function<void(Key)> onPressed;
  std::function<void(Key)> onReleased;

  void setSwallow(bool s) { swallow_ = s; }
  bool swallows() const { return swallow_; }
  // The keys this listener keeps for itself (a game's arrows): they stop here, as if it
  // swallowed, while every other key goes on to the listeners behind. A key kept when it went
  // down is kept when it comes up, whatever its press changed.
  void setSwallowIf(std::function<bool(Key)> keeps) { keeps_ = std::move(keeps); }
  void setEnabled(bool e) { enabled_ = e; }
  bool enabled() const { return enabled_; }
  // Off (the default): Backspace arrives as Key::Back. On: as Key::Backspace.
  void setHearsBackspace(bool on) { hearsBackspace_ = on; }
  bool hearsBackspace() const { return hearsBackspace_; }
  Node* owner() const { return owner_; }
  // Removed from the dispatcher (it may still be finishing a callback).
  bool isRemoved() const { return removed_; }

 private:
  friend class InputDispatcher;
  bool swallow_ = false;
  bool enabled_ = true;
  bool removed_ = false;
  bool hearsBackspace_ = false;
  std::function<bool(Key)> keeps_;
  std::vector<Key> keptDown_;
  Node* owner_ = nullptr;
  uint64_t order_ = 0;
};

class InputDispatcher {
 public:
  InputDispatcher();
  ~InputDispatcher();

  // The listener stays until it is removed or its node is destroyed.
  void addTouchListener(TouchListener* listener, Node* owner);
  // Asked before (priority < 0) or after (priority > 0) every scene-graph listener, lower first;
  // for overlays that must see touches whatever the scene does.
  void addFixedTouchListener(TouchListener* listener, int priority);
  void removeTouchListener(TouchListener* listener);
  void addKeyListener(KeyListener* listener, Node* owner);
  void removeKeyListener(KeyListener* listener);
  // Called by ~Node.
  void removeListenersOf(Node* owner);
  void clear();

  // Input, in design units. A new down while a touch is active cancels the old touch first.
  void touchDown(Vec2 p);
  void touchMove(Vec2 p);
  void touchUp(Vec2 p);
  void touchCancel();
  bool touchActive() const { return active_; }
  void keyDown(Key k);
  void keyUp(Key k);
  // Whether a Control key is held while the key being dispatched went down (desktop shortcuts
  // such as Ctrl+Z). The window sets it from the keyboard; the driver's `key ctrl+z` sets it for
  // one key.
  void setControlDown(bool down) { control_ = down; }
  bool controlDown() const { return control_; }

  // While blocked (during a fade between scenes) new touches are ignored.
  void setBlocked(bool b) { blocked_ = b; }
  bool blocked() const { return blocked_; }

  // The node of the front-most enabled modal listener of the running scene (nullptr: none), the
  // one a touch would reach first.
  Node* frontModal() const;

 private:
  std::vector<TouchListener*> orderedTouchListeners() const;
  std::vector<KeyListener*> orderedKeyListeners() const;
  void dispatchKey(Key k, bool down);
  // Ends the active touch: every listener that claimed it hears it through handler.
  void finishTouch(std::function<void(const Touch&)> TouchListener::*handler);
  void purge();

  std::vector<TouchListener*> touch_;
  std::vector<KeyListener*> keys_;
  std::vector<TouchListener*> claimed_;
  Touch current_;
  bool active_ = false;
  bool blocked_ = false;
  bool control_ = false;
  int depth_ = 0;
  uint64_t counter_ = 0;
};

// Shorthand: a listener on a node (the usual case).
TouchListener* listenTouches(Node* owner, bool swallow);
KeyListener* listenKeys(Node* owner);
// The guard of a dialog or a layer over the screen: a modal listener on owner that claims every
// touch reaching it, so nothing behind reacts to a finger, and where the keyboard's focus ring
// stops. A hidden owner guards nothing. The listener is returned for any handlers of its own.
TouchListener* guardAsModal(Node* owner);

}  // namespace stage
