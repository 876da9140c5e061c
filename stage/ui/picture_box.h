#pragma once
// Drawing helpers shared by the picture widgets: a picture centred in the widget, stretched to
// the widget's size when it has one of its own, without moving any node while drawing.
#include "stage/geometry.h"
#include "stage/node.h"

namespace stage {

class Renderer;

Affine centredIn(const Affine& world, Size outer, Size inner, float sx, float sy);
// Draws node (a sprite, a label) centred in a box of the given size.
void drawCentredIn(Node* node, Renderer& renderer, const Affine& world, Size box, bool stretch,
                   float zoom, uint8_t opacity, Color3B color);
Color3B multiplyColor(Color3B a, Color3B b);
inline constexpr Color3B kDimmedTint(128, 128, 128);
inline constexpr float kPressZoom = 1.1f;

}  // namespace stage
