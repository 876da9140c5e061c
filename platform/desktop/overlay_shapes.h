#pragma once
// Small pieces the desktop host's overlays are built from: rounded boxes, text and buttons made
// of a box with a title, all in design units.
#include <string>

#include "stage/geometry.h"

namespace stage {
class DrawNode;
class Label;
class Node;
}  // namespace stage

namespace platform::desktop {

// A filled box with rounded corners, its lower-left corner at (0, 0) of the node, sized size.
stage::DrawNode* roundedBox(stage::Size size, float radius, stage::Color4B color);
// White text centred on its position, wrapping at maxWidth.
stage::Label* centredText(const std::string& text, float fontSize, float maxWidth);
// A box with a title, anchored at its centre (position it by its centre); its size is the box's.
stage::Node* titledButton(const std::string& title, stage::Size size, stage::Color4B color);

// Which of three texts a locale reads: Chinese, Japanese or English.
const char* textForLocale(const std::string& locale, const char* zh, const char* ja, const char* en);

}  // namespace platform::desktop
