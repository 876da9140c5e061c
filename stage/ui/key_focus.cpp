#include "stage/ui/key_focus.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "stage/director.h"
#include "stage/scene.h"
#include "stage/ui/button.h"
#include "stage/ui/check_box.h"

namespace stage {

namespace {

constexpr float kPad = 6;         // the ring stands this far outside its button
constexpr float kThick = 5;       // its width
constexpr float kFollowEvery = 0.1f;  // how often a shown ring checks where its button went
const Color4B kRingColour(255, 214, 0, 255);
const Color4B kRingEdge(40, 30, 0, 255);

struct Found {
  Widget* widget;
  Rect box;
};

bool focusable(const Widget* w) {
  if (!dynamic_cast<const Button*>(w) && !dynamic_cast<const CheckBox*>(w)) return false;
  return w->isEnabled() && w->isTouchEnabled() && w->isRunning();
}

// The scene in drawing order, as the touch dispatcher sees it; candidates drawn after the modal
// node (in front of it) are kept.
void walk(Node* n, bool visible, const Node* modal, bool& inFront,
          std::vector<Found>& out) {
  visible = visible && n->isVisible() && n->opacity() > 0;
  const auto& kids = n->children();
  size_t i = 0;
  for (; i < kids.size() && kids[i]->z() < 0; ++i) walk(kids[i], visible, modal, inFront, out);
  if (n == modal) inFront = true;
  if (visible && inFront) {
    if (auto* w = dynamic_cast<Widget*>(n); w && focusable(w)) {
      const Rect box = w->worldBoundingBox();
      const Vec2 centre(box.midX(), box.midY());
      const Rect screen(0, 0, kDesignWidth, kDesignHeight);
      if (box.size.width > 0 && box.size.height > 0 && screen.contains(centre) && w->hitTest(centre))
        out.push_back({w, box});
    }
  }
  for (; i < kids.size(); ++i) walk(kids[i], visible, modal, inFront, out);
}

// Top to bottom, left to right; buttons whose centres lie within half a button's height of each
// other share a row.
void readingOrder(std::vector<Found>& found) {
  std::stable_sort(found.begin(), found.end(),
                   [](const Found& a, const Found& b) { return a.box.midY() > b.box.midY(); });
  size_t row = 0;
  while (row < found.size()) {
    const float top = found[row].box.midY();
    const float reach = found[row].box.size.height / 2;
    size_t end = row + 1;
    while (end < found.size() && top - found[end].box.midY() <= reach) ++end;
    std::stable_sort(found.begin() + long(row), found.begin() + long(end),
                     [](const Found& a, const Found& b) { return a.box.midX() < b.box.midX(); });
    row = end;
  }
}

std::vector<Found> findCandidates(Node* scene) {
  std::vector<Found> found;
  if (!scene) return found;
  Node* modal = Director::instance().input().frontModal();
  bool inFront = modal == nullptr;
  walk(scene, true, modal, inFront, found);
  readingOrder(found);
  return found;
}

}  // namespace

void drawFocusFrame(DrawNode* node, Size size) {
  node->clear();
  const float w = size.width, h = size.height;
  auto frame = [&](float inset, float thick, Color4B colour) {
    const float l = inset, b = inset, r = w - inset, t = h - inset;
    node->drawRect({l, b}, {r, b + thick}, colour);
    node->drawRect({l, t - thick}, {r, t}, colour);
    node->drawRect({l, b}, {l + thick, t}, colour);
    node->drawRect({r - thick, b}, {r, t}, colour);
  };
  frame(-1.5f, kThick + 3, kRingEdge);
  frame(0, kThick, kRingColour);
}

KeyFocus* KeyFocus::of(Node* scene) {
  return scene ? dynamic_cast<KeyFocus*>(scene->childByName(kRingName)) : nullptr;
}

KeyFocus* KeyFocus::attach(Scene* scene) {
  auto* focus = makeAutoreleased<KeyFocus>();
  if (!focus || !scene) return focus;
  scene->addChild(focus, INT_MAX);
  // Owned by the scene, whose own place in the drawing order comes before its children's: every
  // listener of the screen's layers hears a key before the focus does.
  KeyListener* keys = listenKeys(scene);
  keys->onPressed = [focus](Key k) { focus->handleKey(k); };
  return focus;
}

bool KeyFocus::init() {
  if (!DrawNode::init()) return false;
  setName(kRingName);
  setVisible(false);
  return true;
}

std::vector<Widget*> KeyFocus::candidates(Node* scene) {
  std::vector<Widget*> out;
  for (auto& f : findCandidates(scene)) out.push_back(f.widget);
  return out;
}

bool KeyFocus::handleKey(Key key) {
  int step = 0;
  switch (key) {
    case Key::Tab:
    case Key::Right:
    case Key::Down: step = 1; break;
    case Key::Left:
    case Key::Up: step = -1; break;
    case Key::Enter:
    case Key::Space: break;
    default: return false;
  }
  if (Director::instance().input().blocked()) return true;  // the screen is going
  const auto found = findCandidates(parent());
  auto at = std::find_if(found.begin(), found.end(), [this](const Found& f) { return f.widget == focused_; });
  const bool shown = isVisible() && at != found.end();
  if (step == 0) {
    if (shown) {
      press();
    } else if (!found.empty()) {
      focus(found.front().widget);  // the first Enter shows where the focus is
    }
    return true;
  }
  if (found.empty()) {
    focus(nullptr);
    return true;
  }
  const long n = long(found.size());
  long index = shown ? (long(at - found.begin()) + step + n) % n : (step > 0 ? 0 : n - 1);
  focus(found[size_t(index)].widget);
  return true;
}

void KeyFocus::focus(Widget* w) {
  focused_ = w;
  if (!w) {
    setVisible(false);
    unschedule("focus_follow");
    return;
  }
  setVisible(true);
  follow();
  schedule([this](float) { follow(); }, kFollowEvery, "focus_follow");
}

// Keeps the ring on its button as the button moves (a dialog sliding in), and moves it to the
// first button left when its own goes.
void KeyFocus::follow() {
  const auto found = findCandidates(parent());
  auto at = std::find_if(found.begin(), found.end(), [this](const Found& f) { return f.widget == focused_; });
  if (at == found.end()) {
    if (found.empty()) {
      focused_ = nullptr;
      setVisible(false);
      unschedule("focus_follow");
      return;
    }
    at = found.begin();
    focused_ = at->widget;
  }
  const Rect box(at->box.minX() - kPad, at->box.minY() - kPad, at->box.size.width + 2 * kPad,
                 at->box.size.height + 2 * kPad);
  if (box == ringBox_ && !empty()) return;
  ringBox_ = box;
  // The ring is drawn in scene units: the node sits at the box's corner with the box's size, so
  // the tree shows it where it is drawn.
  setAnchor(0, 0);
  setPosition(box.origin);
  setSize(box.size);
  drawFocusFrame(this, box.size);
}

void KeyFocus::press() {
  const auto found = findCandidates(parent());
  auto at = std::find_if(found.begin(), found.end(), [this](const Found& f) { return f.widget == focused_; });
  if (at == found.end()) return;
  const Vec2 centre(at->box.midX(), at->box.midY());
  InputDispatcher& input = Director::instance().input();
  input.touchDown(centre);
  input.touchUp(centre);
}

void KeyFocus::describe(NodeDescription& out) const { out.kind = "FocusRing"; }

}  // namespace stage
