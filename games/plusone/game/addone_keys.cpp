// Click plus one from the keyboard: the back key over its dialogs.
#include "games/plusone/dialogs/game_item_ui.h"
#include "games/plusone/game/addone_layer.h"
#include "stage/clipping_node.h"
#include "stage/ui/widget.h"

namespace plusone {

bool ClickMeAddOneLayer::answerBackKey() {
  if (auto* item = dynamic_cast<N2048_GameItemUI*>(childByName(N2048_GameItemUI::kName)); item && item->cancelIfShown())
    return true;
  if (restartDialog_ && restartDialog_->isVisible()) {
    restartDialog_->setVisible(false);
    gameState_ = kPlaying;
    return true;
  }
  // The item's board choice is paid for: it waits for a cell. Over the revive question the
  // scene leaves, and the question is kept for the return.
  return changeMask_ != nullptr;
}

}  // namespace plusone
