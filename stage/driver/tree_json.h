#pragma once
// The driver's view of a node as JSON: kind, name, tag, world anchor position, world bounding
// box, visible, opacity, z, picture, text, enabled, bright and (optionally) the children.
#include <string>

namespace stage {

class Node;

std::string nodeJson(const Node* node, bool withChildren);
// First node of that name, depth first (a parent before its children, siblings in drawing
// order), root included; nullptr when none.
const Node* findNodeByName(const Node* root, const std::string& name);

}  // namespace stage
