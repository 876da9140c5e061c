/*
 * Asks for confirmation on the shared dialog base and acts on the answer in HandleItem. Cancel
 * clears the stop flag of the game layer found beside the dialog, and confirm runs the stored
 * callback; both then close the dialog.
 */
#include "games/sudoku/dialogs/confirm_layer.h"

#include "games/sudoku/dialogs/dialog_routes.h"
#include "games/sudoku/game/normal_main_layer.h"
#include "stage/sprite.h"

namespace shudu {

namespace {
constexpr uint8_t kDim = 128;
}

CConfirmLayer* CConfirmLayer::create(std::function<void()> callback) {
  return stage::makeAutoreleased<CConfirmLayer>(std::move(callback));
}

bool CConfirmLayer::init(std::function<void()> callback) {
  if (!initDialog(g_pConfirmLayer, kDim, "Tip/Frame.png")) return false;
  callback_ = std::move(callback);
  const stage::Size b = box()->size();
  addBoxPicture("ConfirmLayer/Title_Confirm.png", b.width / 2, b.height - 60, "Title");
  addBoxPicture("ConfirmLayer/Decs_Confirm.png", b.width / 2, b.height * 0.6f, "Decs");
  addBoxButton("ConfirmLayer/Cancel.png", kTagCancel, b.width / 4, 80, "Cancel");
  addBoxButton("ConfirmLayer/Confirm.png", kTagConfirm, b.width * 3 / 4, 80, "Confirm");
  dropIn();
  return true;
}

void CConfirmLayer::HandleItem(int tag) {
  if (tag == kTagCancel) {
    // The lookup goes through the dialog's parent, so it has to happen while the dialog is still
    // attached.
    if (CNormalMainLayer* game = GameLayerBeside(this)) game->SetStopFlag(false);
  } else if (tag == kTagConfirm) {
    // An empty callback is allowed; the dialog then just closes.
    if (callback_) callback_();
  } else {
    // An unknown tag leaves the dialog open.
    return;
  }
  close();
}

}  // namespace shudu
