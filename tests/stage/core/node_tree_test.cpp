// The node tree: look-up, drawing order, cascading opacity, entering and leaving the scene.
#include <gtest/gtest.h>

#include "stage/layer.h"
#include "stage/node.h"
#include "stage/renderer.h"
#include "stage_fixture.h"

namespace stage::testing {
namespace {

class NodeTree : public StageTest {};

// Notes the order in which nodes are drawn and the opacity they are drawn with.
struct Probe : Node {
  // The probe comes back autoreleased, so a parent has to take it before the pool drains. The log
  // is only borrowed and must outlive every draw of the probe.
  static Probe* make(std::vector<std::string>* log, const std::string& name) {
    auto* p = new Probe();
    p->log = log;
    p->setName(name);
    p->autorelease();
    return p;
  }
  // Keeps the opacity and colour the renderer was handed, so a test can compare them with the
  // displayed values the node reports.
  void draw(Renderer&, const Affine&, uint8_t opacity, Color3B color) override {
    log->push_back(name());
    drawnOpacity = opacity;
    drawnColor = color;
  }
  std::vector<std::string>* log = nullptr;
  uint8_t drawnOpacity = 0;
  Color3B drawnColor;
};

TEST_F(NodeTree, ChildrenAreFoundByTagAndName) {
  Node* a = Node::create();
  Node* b = Node::create();
  Node* deep = Node::create();
  scene()->addChild(a, 0, 7);
  scene()->addChild(b, 0, "dialog");
  b->addChild(deep, 0, "ok_button");
  EXPECT_EQ(scene()->childByTag(7), a);
  EXPECT_EQ(scene()->childByName("dialog"), b);
  EXPECT_EQ(scene()->childByTag(8), nullptr);
  EXPECT_EQ(scene()->childByName("ok_button"), nullptr) << "childByName looks one level only";
  EXPECT_EQ(scene()->descendantByName("ok_button"), deep);
  EXPECT_EQ(deep->scene(), scene());
  // Only "dialog" is removed here; "ok_button" loses its scene because it hangs below it.
  scene()->removeChildByName("dialog");
  EXPECT_EQ(scene()->childByName("dialog"), nullptr);
  EXPECT_EQ(deep->scene(), nullptr);
}

TEST_F(NodeTree, ZOrderDrawsLowFirstAndKeepsArrivalOrderForEqualZ) {
  std::vector<std::string> log;
  Probe* parent = Probe::make(&log, "parent");
  // Children are added out of z order on purpose, with three of them sharing z 1, so that both
  // sorting and the order among equals show in the log.
  parent->addChild(Probe::make(&log, "a"), 1);
  parent->addChild(Probe::make(&log, "b"), -1);
  parent->addChild(Probe::make(&log, "c"), 1);
  parent->addChild(Probe::make(&log, "d"), 0);
  parent->addChild(Probe::make(&log, "e"), 1);
  scene()->addChild(parent);
  draw();
  // A child with negative z is drawn before its parent, and one with z 0 or more after it. That
  // gives b (-1), the parent, d (0), then a, c and e in the order they were added.
  EXPECT_EQ(log, (std::vector<std::string>{"b", "parent", "d", "a", "c", "e"}));

  // A node whose z is set again goes behind the others of its new z.
  log.clear();
  parent->childByName("a")->setZ(1);  // unchanged z: nothing moves
  // This z really changes, from 0 to 1, so d joins the z 1 group as its newest member and is drawn
  // last.
  parent->childByName("d")->setZ(1);
  draw();
  EXPECT_EQ(log, (std::vector<std::string>{"b", "parent", "a", "c", "e", "d"}));
}

TEST_F(NodeTree, OpacityCascadesAndColourOnlyWhenAsked) {
  std::vector<std::string> log;
  Node* outer = Node::create();
  outer->setOpacity(128);
  outer->setColor(Color3B(255, 0, 0));
  Node* middle = Node::create();
  middle->setOpacity(128);
  Probe* leaf = Probe::make(&log, "leaf");
  leaf->setColor(Color3B(255, 255, 0));
  outer->addChild(middle);
  middle->addChild(leaf);
  scene()->addChild(outer);
  draw();
  // Two levels at 128 multiply: 128 * 128 / 255 is about 64.25, which ends as 64.
  EXPECT_EQ(leaf->displayedOpacity(), 64);
  EXPECT_EQ(leaf->drawnOpacity, 64);
  // Neither ancestor cascades its colour yet, so the red of the outer node leaves the yellow leaf
  // as it is.
  EXPECT_EQ(leaf->drawnColor, Color3B(255, 255, 0));

  // Both levels are switched on, since the colour has to pass from outer to middle and then from
  // middle to leaf.
  outer->setColorCascades(true);
  middle->setColorCascades(true);
  draw();
  // Colours multiply per channel: red (255, 0, 0) over yellow (255, 255, 0) leaves only the red
  // channel.
  EXPECT_EQ(leaf->drawnColor, Color3B(255, 0, 0));
  EXPECT_EQ(leaf->displayedColor(), Color3B(255, 0, 0));
}

TEST_F(NodeTree, InvisibleSubtreesAreNotDrawn) {
  std::vector<std::string> log;
  Probe* parent = Probe::make(&log, "parent");
  parent->addChild(Probe::make(&log, "child"));
  scene()->addChild(parent);
  parent->setVisible(false);
  draw();
  EXPECT_TRUE(log.empty());
  // The child's own flag was never touched; the hidden parent alone makes it invisible in the
  // tree.
  EXPECT_FALSE(parent->childByName("child")->isVisibleInTree());
}

TEST_F(NodeTree, EnterAndExitFollowTheRunningScene) {
  Node* parent = Node::create();
  Node* child = Node::create();
  // The pair is joined before it reaches the scene, so nothing runs until the parent is added, and
  // then both start together.
  parent->addChild(child);
  EXPECT_FALSE(child->isRunning());
  scene()->addChild(parent);
  EXPECT_TRUE(parent->isRunning());
  EXPECT_TRUE(child->isRunning());
  Node* late = Node::create();
  // A node added below a running one starts at once, without the scene itself being touched.
  child->addChild(late);
  EXPECT_TRUE(late->isRunning());
  parent->removeFromParent();
  EXPECT_FALSE(child->isRunning());
  EXPECT_FALSE(late->isRunning());
}

TEST_F(NodeTree, ANodeWithAParentCannotBeAddedTwice) {
  Node* a = Node::create();
  Node* b = Node::create();
  Node* child = Node::create();
  a->addChild(child);
  // The second add is refused and changes nothing: the child stays with its first parent.
  b->addChild(child);
  EXPECT_EQ(child->parent(), a);
  EXPECT_EQ(b->childCount(), 0u);
  // Adding a node to itself would make a cycle. It is refused, so the count stays at the one child
  // added before.
  a->addChild(a);
  EXPECT_EQ(a->childCount(), 1u);
}

}  // namespace
}  // namespace stage::testing
