/*
 * Builds a dialog from two pictures and two buttons, keeps the callback, and drops the box in once
 * everything is placed. HandleItem then acts on a button's tag and closes the dialog for either
 * answer.
 */
#include "games/sudoku/select/rand_refresh_layer.h"

#include "stage/sprite.h"

namespace shudu {

namespace {
constexpr uint8_t kDim = 128;
}

CRandRefreshLayer* CRandRefreshLayer::create(std::function<void()> onConfirm) {
  return stage::makeAutoreleased<CRandRefreshLayer>(std::move(onConfirm));
}

bool CRandRefreshLayer::init(std::function<void()> onConfirm) {
  // The box used below for sizes and positions comes from this call, so nothing is added when it
  // fails.
  if (!initDialog(g_pRandRefreshLayer, kDim, "Tip/Frame.png")) return false;
  onConfirm_ = std::move(onConfirm);
  const stage::Size b = box()->size();
  addBoxPicture("Tip/Title_Drop.png", b.width / 2, b.height - 60, "Title");
  addBoxPicture("Tip/Decs_Drop.png", b.width / 2, b.height * 0.6f, "Decs");
  addBoxButton("ConfirmLayer/Cancel.png", kTagCancel, b.width / 4, 80, "Cancel");
  addBoxButton("SelectHurdleScene/Refresh.png", kTagConfirm, b.width * 3 / 4, 80, "Confirm");
  dropIn();
  return true;
}

void CRandRefreshLayer::HandleItem(int tag) {
  // An empty callback is skipped, since calling an empty std::function throws.
  if (tag == kTagConfirm && onConfirm_) onConfirm_();
  close();
}

}  // namespace shudu
