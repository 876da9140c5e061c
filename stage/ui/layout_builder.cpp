/*
 * Turns a parsed layout description into a tree of live widgets and finds widgets in such a tree.
 * For each node of the description, makeWidget picks the class from the type string and applies
 * what is special to it, then build sets the properties common to all widgets and recurses into
 * the children. A widget's size has to be settled before its children are built, because their
 * percent positions are fractions of it. The two look-ups share one depth-first search.
 */
#include "stage/ui/layout_builder.h"

#include "stage/ui/button.h"
#include "stage/ui/check_box.h"
#include "stage/ui/digit_text.h"
#include "stage/ui/image_view.h"
#include "stage/ui/page_view.h"
#include "stage/ui/panel.h"
#include "stage/ui/scroll_view.h"
#include "stage/ui/text.h"

namespace stage {

namespace {

Color3B rgb(const LayoutColor& c) { return Color3B(c.r, c.g, c.b); }

HAlign hAlign(LayoutAlign a) {
  return a == LayoutAlign::Center ? HAlign::Center : a == LayoutAlign::End ? HAlign::Right : HAlign::Left;
}
VAlign vAlign(LayoutAlign a) {
  return a == LayoutAlign::Center ? VAlign::Center : a == LayoutAlign::End ? VAlign::Bottom : VAlign::Top;
}

// An unknown type gives a plain Widget, so its children still get built. Returns nullptr when a
// text cannot be created.
Widget* makeWidget(const LayoutWidget& w) {
  if (w.type == "Panel") {
    Panel* p = Panel::create();
    if (w.hasBackgroundColor) p->setBackgroundColor(Color4B(w.backgroundColor.r, w.backgroundColor.g,
                                                            w.backgroundColor.b, w.backgroundColor.a));
    // The size goes in before the picture: a panel that still has no size when its picture arrives
    // takes the picture's size.
    if (w.hasSize) p->setSize(Size(w.width, w.height));
    if (!w.picture.empty()) p->setBackgroundPicture(w.picture);
    p->setClipping(w.clip);
    return p;
  }
  if (w.type == "Button") {
    Button* b = Button::create(w.normal, w.pressed, w.disabled);
    if (!w.text.empty()) {
      b->setTitleFontSize(w.fontSize);
      if (w.hasTextColor) b->setTitleColor(rgb(w.textColor));
      b->setTitleText(w.text);
    }
    return b;
  }
  if (w.type == "CheckBox") {
    CheckBox* c = CheckBox::create(w.boxOff, w.boxOn);
    c->setSelected(w.selected);
    return c;
  }
  if (w.type == "ImageView") return ImageView::create(w.picture);
  if (w.type == "Text") {
    Text* t = Text::create(w.text, w.fontSize, w.font);
    // Text creation can fail, and the setters below need a live object.
    if (!t) return nullptr;
    if (w.hasTextColor) t->setTextColor(rgb(w.textColor));
    if (w.hasSize) t->setDimensions(Size(w.width, w.height));
    t->setAlignment(hAlign(w.hAlign), vAlign(w.vAlign));
    return t;
  }
  if (w.type == "DigitText") {
    return DigitText::create(w.text, w.picture, w.glyphWidth, w.glyphHeight, w.startChar);
  }
  if (w.type == "PageView") {
    PageView* v = PageView::create();
    // Zero or less keeps the view's own default threshold.
    if (w.turnThreshold > 0) v->setTurnThreshold(w.turnThreshold);
    // Unlike for a panel, a file that says nothing about clipping leaves the view's own setting
    // alone.
    if (w.clipGiven) v->setClipping(w.clip);
    return v;
  }
  if (w.type == "ScrollView") {
    ScrollView* v = ScrollView::create();
    v->setDirection(w.direction == "horizontal" ? ScrollDirection::Horizontal
                    : w.direction == "both"     ? ScrollDirection::Both
                                                : ScrollDirection::Vertical);
    if (w.clipGiven) v->setClipping(w.clip);
    return v;
  }
  return Widget::create();
}

// A widget that cannot be made takes its whole subtree with it. parentSize matters just for
// percent positions.
Widget* build(const LayoutWidget& w, Size parentSize) {
  Widget* widget = makeWidget(w);
  if (!widget) return nullptr;
  widget->setName(w.name);
  widget->setTag(w.tag);
  widget->setAnchor(w.anchorX, w.anchorY);
  // Texts take their size as dimensions, panels already have theirs.
  if (w.hasSize && w.type != "Text" && w.type != "Panel" && w.type != "DigitText") {
    // Scroll and page views also refit their inner container in this call.
    widget->setSize(Size(w.width, w.height));
  }
  // px and py are fractions, not hundredths: px 0.5 in a parent 640 wide gives x 320.
  if (w.hasPercentPosition) {
    widget->setPosition(w.px * parentSize.width, w.py * parentSize.height);
  } else {
    widget->setPosition(w.x, w.y);
  }
  widget->setScale(w.scaleX, w.scaleY);
  widget->setRotation(w.rotation);
  widget->setVisible(w.visible);
  widget->setOpacity(w.opacity);
  if (w.hasColor) widget->setColor(rgb(w.color));
  widget->setBright(w.bright);
  widget->setEnabled(w.enabled);
  // The flag can turn touch on but not off, so views that enable touch in their init keep it.
  if (w.touchEnabled) widget->setTouchEnabled(true);

  if (auto* scroll = dynamic_cast<ScrollView*>(widget)) {
    scroll->setInnerSize(w.hasInnerSize ? Size(w.innerWidth, w.innerHeight) : scroll->size());
  }
  // Read back from the widget, not from the description, since a text or a panel may have taken
  // its size from its content.
  Size own = widget->size();
  for (const LayoutWidget& childSpec : w.children) {
    Widget* child = build(childSpec, own);
    // A failed child is skipped and its siblings are still built.
    if (!child) continue;
    if (auto* pages = dynamic_cast<PageView*>(widget)) {
      // Pages follow the order of the file; addPage places them itself, so the child's position
      // and z have no effect here.
      pages->addPage(child);
    } else if (auto* scroll = dynamic_cast<ScrollView*>(widget)) {
      scroll->innerContainer()->addChild(child, childSpec.z);
    } else {
      widget->addChild(child, childSpec.z);
    }
  }
  return widget;
}

// Nodes that are not widgets are not matched, but the search goes on through their children. With
// duplicate names or tags the first in depth-first order wins.
template <class Match>
Widget* findFirst(Node* node, const Match& match) {
  if (!node) return nullptr;
  if (auto* w = dynamic_cast<Widget*>(node); w && match(w)) return w;
  for (Node* child : node->children()) {
    if (Widget* found = findFirst(child, match)) return found;
  }
  return nullptr;
}

}  // namespace

Widget* buildLayout(const LayoutFile& layout) {
  // A root without a type means there is no tree, whereas a child without one becomes a plain
  // widget.
  if (layout.root.type.empty()) return nullptr;
  return build(layout.root, Size(layout.designWidth, layout.designHeight));
}

Widget* loadLayout(const std::string& name) {
  LayoutFile layout;
  if (!loadLayoutFile(name, layout)) return nullptr;
  return buildLayout(layout);
}

Widget* findWidgetByName(Node* root, const std::string& name) {
  return findFirst(root, [&](Widget* w) { return w->name() == name; });
}

Widget* findWidgetByTag(Node* root, int tag) {
  return findFirst(root, [&](Widget* w) { return w->tag() == tag; });
}

}  // namespace stage
