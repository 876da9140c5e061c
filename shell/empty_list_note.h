#pragma once
// What a list with nothing in it shows where its items would be (a pass list of a difficulty
// that a level pack left without passes): a headline growing up from the screen's middle and a
// line of detail growing down from it, both centred and wrapped, so that neither overlaps the
// other however long either runs in the player's language. The caller keeps its title and its
// way back; the texts and inks are the game's own.
#include <string>

#include "stage/geometry.h"

namespace stage {
class Node;
}

namespace shell {

struct EmptyListNote {
  std::string headline, detail;
  stage::Color4B headlineInk, detailInk;
  std::string name;  // the headline's node name; the detail's is name + "_detail"
};

void AddEmptyListNote(stage::Node* parent, const EmptyListNote& note);

}  // namespace shell
