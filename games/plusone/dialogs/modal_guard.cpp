/*
 * Hangs a modal listener on a dialog that claims touches by answering true; null is ignored.
 */
#include "games/plusone/dialogs/modal_guard.h"

#include "stage/input.h"
#include "stage/node.h"

namespace plusone {

void GuardAsModal(stage::Node* dialog) {
  if (!dialog) return;
  stage::TouchListener* guard = stage::listenTouches(dialog, true);
  guard->setModal(true);
  guard->onBegan = [](const stage::Touch&) { return true; };
}

}  // namespace plusone
