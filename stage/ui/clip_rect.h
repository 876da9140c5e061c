#pragma once
// Cutting a widget's subtree to its own rectangle, for panels, scroll views and page views.
#include <functional>

#include "stage/node.h"
#include "stage/renderer.h"

namespace stage {

// Runs drawSubtree (the node's usual visit) gathered apart, then keeps only what falls inside
// the node's rectangle (0, 0, size) under its world transform.
void visitClippedToRect(Renderer& renderer, const Affine& world, Size size,
                        const std::function<void()>& drawSubtree);

// A solid rectangle in node units, for backgrounds.
void fillRect(Renderer& renderer, const Affine& world, Rect rect, Color4B color);

}  // namespace stage
