#pragma once
// The buttons of the start menu and its size chooser: a picture that acts when the finger is
// lifted on it, telling its tag.
#include <functional>
#include <string>

#include "stage/geometry.h"

namespace stage {
class Node;
}

namespace shell {

// A button showing picture (grown a little while pressed), tagged tag, at position with its centre;
// onRelease gets the tag. The caller adds it to a parent.
stage::Node* makeMenuButton(const std::string& picture, int tag, stage::Vec2 position,
                            std::function<void(int tag)> onRelease);

}  // namespace shell
