// Where nodes end up in the world: anchors, scale, rotation and parent chains.
#include <gtest/gtest.h>

#include "stage/layer.h"
#include "stage/node.h"
#include "stage_fixture.h"

namespace stage::testing {
namespace {

// Places nodes with simple sizes and angles and compares their world positions and boxes with
// values worked out by hand. World y points up, and rotation is in degrees, clockwise. Nodes are
// added to the fixture's scene first, so the results cover the whole chain of parents. The two
// helpers allow 0.001 for rounding in the rotation and scale sums.
class NodeTransform : public StageTest {};

void expectNear(Vec2 a, Vec2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3) << "x";
  EXPECT_NEAR(a.y, b.y, 1e-3) << "y";
}

void expectRect(Rect r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.minX(), x, 1e-3);
  EXPECT_NEAR(r.minY(), y, 1e-3);
  EXPECT_NEAR(r.size.width, w, 1e-3);
  EXPECT_NEAR(r.size.height, h, 1e-3);
}

TEST_F(NodeTransform, AnchorDecidesWhichPointSitsAtThePosition) {
  struct Case {
    Vec2 anchor;
    Rect box;
  } cases[] = {
      {{0, 0}, Rect(100, 200, 40, 20)},
      {{0.5f, 0.5f}, Rect(80, 190, 40, 20)},
      {{1, 1}, Rect(60, 180, 40, 20)},
      {{0, 1}, Rect(100, 180, 40, 20)},
  };
  // The box starts at position minus anchor times size. For the anchor (1, 1) that is 100 - 40 =
  // 60 and 200 - 20 = 180.
  for (auto& c : cases) {
    Node* n = Node::create();
    n->setSize(40, 20);
    n->setAnchor(c.anchor);
    n->setPosition(100, 200);
    scene()->addChild(n);
    expectNear(n->worldPosition(), Vec2(100, 200));
    expectRect(n->worldBoundingBox(), c.box.minX(), c.box.minY(), c.box.size.width, c.box.size.height);
  }
}

TEST_F(NodeTransform, ScaleAndRotationTurnAroundTheAnchor) {
  Node* n = Node::create();
  n->setSize(100, 50);
  n->setAnchor(0.5f, 0.5f);
  n->setPosition(300, 300);
  n->setScale(2, 3);
  scene()->addChild(n);
  // Scaled to 200 by 150 around the fixed centre (300, 300): the corner is at 300 - 100 = 200 and
  // 300 - 75 = 225.
  expectRect(n->worldBoundingBox(), 200, 225, 200, 150);
  expectNear(n->worldPosition(), Vec2(300, 300));

  n->setScale(1);
  n->setRotation(90);  // clockwise: the local +x axis now points down
  // The point lies 50 to the right of the anchor at (50, 25), so after the turn it is 50 below:
  // 300 - 50 = 250.
  expectNear(n->toWorld(Vec2(100, 25)), Vec2(300, 250));
  // 25 above the anchor becomes 25 to its right.
  expectNear(n->toWorld(Vec2(50, 50)), Vec2(325, 300));
  expectRect(n->worldBoundingBox(), 275, 250, 50, 100);
}

TEST_F(NodeTransform, ParentChainComposesAndInverts) {
  Node* outer = Node::create();
  outer->setPosition(100, 100);
  outer->setScale(2);
  outer->setRotation(180);
  Node* inner = Node::create();
  inner->setPosition(10, 20);
  inner->setSize(10, 10);
  outer->addChild(inner);
  scene()->addChild(outer);
  // Parent's rotation by 180 flips the child's offset, scale doubles it.
  expectNear(inner->worldPosition(), Vec2(80, 60));
  // The half turn makes the inner node extend left and down from (80, 60), so its 20 by 20 box
  // starts at (60, 40).
  expectRect(inner->worldBoundingBox(), 60, 40, 20, 20);
  Vec2 local = inner->toLocal(Vec2(70, 50));
  // (70, 50) is the middle of that world box, so it must come back as the middle of the 10 by 10
  // node.
  expectNear(local, Vec2(5, 5));
  EXPECT_TRUE(inner->containsWorldPoint(Vec2(70, 50)));
  EXPECT_FALSE(inner->containsWorldPoint(Vec2(85, 50)));
  // The local bounding box is in the parent's units.
  expectRect(inner->boundingBox(), 10, 20, 10, 10);
}

TEST_F(NodeTransform, RotatedNodeHitTestFollowsItsShapeNotItsBox) {
  Node* n = Node::create();
  n->setSize(200, 20);
  n->setAnchor(0.5f, 0.5f);
  n->setPosition(360, 640);
  n->setRotation(45);
  scene()->addChild(n);
  // The corner of the axis-aligned bounds lies outside the thin rotated bar.
  Rect box = n->worldBoundingBox();
  EXPECT_FALSE(n->containsWorldPoint(Vec2(box.minX() + 2, box.minY() + 2)));
  // On the bar's long axis, which runs down to the right after the turn: about 71 from the centre,
  // within its half length of 100.
  EXPECT_TRUE(n->containsWorldPoint(Vec2(360 + 50, 640 - 50)));
}

TEST_F(NodeTransform, LayerPositionIsItsCornerWhileScalingStaysCentred) {
  Layer* layer = Layer::create();
  layer->setPosition(0, 0);
  scene()->addChild(layer);
  expectRect(layer->worldBoundingBox(), 0, 0, 720, 1280);
  layer->setScale(0.5f);
  // Half size is 360 by 640. Scaling about the middle leaves (720 - 360) / 2 = 180 and (1280 -
  // 640) / 2 = 320 free at the lower left, although the position names the corner.
  expectRect(layer->worldBoundingBox(), 180, 320, 360, 640);
}

}  // namespace
}  // namespace stage::testing
