#pragma once
// Layout files turned into widgets, and the look-ups screens use to reach the widgets by the
// names and tags the file gives them.
#include <string>

#include "stage/data/layout_file.h"
#include "stage/ui/widget.h"

namespace stage {

// The root widget of the tree (autoreleased, not yet added anywhere). Percent positions of the
// root are taken of the design size of the file.
Widget* buildLayout(const LayoutFile& layout);
// Reads the file through the search list and builds it; nullptr when it cannot be read (the
// reader logs one error naming the file), so a screen can go on without it.
Widget* loadLayout(const std::string& name);

// Depth-first, the node itself first; nullptr when no widget below has the name or tag.
Widget* findWidgetByName(Node* root, const std::string& name);
Widget* findWidgetByTag(Node* root, int tag);
template <class T>
T* findWidgetAs(Node* root, const std::string& name) {
  return dynamic_cast<T*>(findWidgetByName(root, name));
}

}  // namespace stage
