#pragma once
// The guard of the game's dialogs (the revive offer, the restart question, the item offer, the
// result screen): while the dialog shows, its listener claims every touch that reaches it, and
// being modal it also marks where the keyboard's focus stops, so the game's buttons behind the
// dim are out of reach of a finger and of the focus ring alike. A hidden dialog guards nothing.
namespace stage {
class Node;
}

namespace plusone {

void GuardAsModal(stage::Node* dialog);

}  // namespace plusone
