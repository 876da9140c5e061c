#pragma once
// Filled shapes drawn from a list kept by the node: circles, polygons (convex, or any simple
// polygon given in order), rectangles and thick lines. Coordinates are the node's own units.
#include <vector>

#include "stage/node.h"

namespace stage {

class DrawNode : public Node {
 public:
  static DrawNode* create();
  bool init() override;

  void drawCircle(Vec2 center, float radius, Color4B color, int segments = 48);
  void drawPolygon(const std::vector<Vec2>& points, Color4B color);
  void drawRect(Vec2 from, Vec2 to, Color4B color);
  void drawLine(Vec2 from, Vec2 to, float width, Color4B color);
  void clear();
  bool empty() const { return shapes_.empty(); }

  void draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) override;
  void describe(NodeDescription& out) const override;

  // Rectangle covering every shape (node units); empty rect when there are none.
  Rect shapesBounds() const;

 private:
  struct Shape {
    std::vector<Vec2> points;  // triangle list
    Color4B color;
  };
  std::vector<Shape> shapes_;
};

}  // namespace stage
