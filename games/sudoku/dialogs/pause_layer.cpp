/*
 * Lays out the pause box and routes its buttons by tag. The ways out either fade to another scene
 * or open the restart question, the conflict switch changes a stored option and leaves the dialog
 * open, and the remaining tags go to the callback before the dialog closes.
 */
#include "games/sudoku/dialogs/pause_layer.h"

#include "games/sudoku/dialogs/confirm_layer.h"
#include "games/sudoku/dialogs/dialog_routes.h"
#include "games/sudoku/game/normal_main_layer.h"
#include "games/sudoku/rules/game_options.h"
#include "games/sudoku/rules/sudoku_services.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"

namespace shudu {

namespace {
constexpr uint8_t kDim = 120;
constexpr const char* kSwitchOn = "Pause/OpenCheckErr.png";
constexpr const char* kSwitchOff = "Pause/CloseCheckErr.png";
constexpr float kRowKeyStep = 157.f;
}  // namespace

CPauseLayer* CPauseLayer::create(std::function<void(int)> callback) {
  return stage::makeAutoreleased<CPauseLayer>(std::move(callback));
}

bool CPauseLayer::init(std::function<void(int)> callback) {
  if (!initDialog(g_pPauseLayer, kDim, "Pause/MsgBox.png")) return false;
  callback_ = std::move(callback);
  const stage::Size b = box()->size();
  addBoxPicture("Pause/Title.png", b.width / 2, b.height * 0.85f, "Title");
  addBoxButton("Pause/Help.png", kTagHelp, 520, 466, "Help");
  const float checkRow = b.height / 2 + 80;
  addBoxPicture("Pause/CheckErrDecs.png", 232, checkRow, "CheckErrDecs");
  addBoxButton(kSwitchOn, kTagCheckErr, 432, checkRow, "CheckErr");
  // The button starts with the "on" picture; this call sets the one matching the stored option and
  // needs the button to be on the box already, as it finds it by tag.
  showCheckErr();
  addBoxButton("Pause/Continue.png", kTagContinue, b.width / 2, b.height / 2 - 32, "Continue");
  addBoxButton("Pause/SelectHurdle.png", kTagLevelList, b.width / 2 - kRowKeyStep, 80, "SelectHurdle");
  addBoxButton("Pause/Replay.png", kTagReplay, b.width / 2, 80, "Replay");
  addBoxButton("Pause/Home.png", kTagHome, b.width / 2 + kRowKeyStep, 80, "Home");
  dropIn();
  return true;
}

void CPauseLayer::showCheckErr() {
  auto* sw = dynamic_cast<stage::Button*>(box()->childByTag(kTagCheckErr));
  // The picture is derived from the stored option each time, so no second copy of the state has to
  // be kept in step.
  if (sw) sw->setNormalPicture(ReadCheckErr(*Services().config) ? kSwitchOn : kSwitchOff);
}

void CPauseLayer::HandleItem(int tag) {
  switch (tag) {
    // No close() for the two fades: the dialog goes with the scene that is replaced.
    case kTagHome: FadeToStartMenu(); break;
    case kTagLevelList: FadeToLevelList(); break;
    case kTagCheckErr:
      ToggleCheckErr(*Services().config);
      showCheckErr();
      break;
    case kTagReplay: {
      // The game stays stopped while the question is open; confirming restarts it.
      stage::Node* scene = parent();
      if (scene) {
        // The lambda captures the scene and not this dialog, which is removed about 0.3 s after
        // close() while the question may still be open. The question is a child of that scene, and
        // the game layer is looked up only when the player confirms.
        CConfirmLayer* confirm = CConfirmLayer::create([scene] {
          if (CNormalMainLayer* game = dynamic_cast<CNormalMainLayer*>(scene->childByName(g_pNormal9LayerName)))
            game->Replay();
        });
        if (confirm) scene->addChild(confirm, 1);
      }
      close();
      break;
    }
    default:
      // Continue and help arrive here; the callback gets the tag before the closing animation
      // starts.
      if (callback_) callback_(tag);
      close();
      break;
  }
}

}  // namespace shudu
