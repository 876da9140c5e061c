/*
 * Builds the pause menu and turns its buttons into actions. Continue and replay go through answer,
 * which closes the dialog; home replaces the whole scene, so the owner's callback is not called.
 */
#include "games/blocks/dialogs/free_pause.h"

#include "shell/keys_hint.h"
#include "shell/start_scene.h"
#include "stage/director.h"
#include "stage/ui/button.h"

namespace freeblock {

void GoToStartScene() {
  // If the start scene cannot be created, the running scene simply stays.
  if (auto* start = CStartScene::create()) stage::Director::instance().replaceScene(start);
}

CFreePause* CFreePause::create(int zOrder) { return stage::makeAutoreleased<CFreePause>(zOrder); }

bool CFreePause::init(int zOrder) {
  if (!initDialog(kName, zOrder, "pasue/ico_pause_bg.png")) return false;
  const float w = 600;
  addPicture("pasue/ico_pause.png", w / 2, 460);
  addButton("common/ico_continue.png", kContinueTag, w / 2, 300, "PauseContinue");
  addButton("common/ico_home.png", kHomeTag, w / 2 - 130, 120, "PauseHome");
  addButton("common/ico_replay.png", kReplayTag, w / 2 + 130, 120, "PauseReplay");
  addButton("common/ico_rank.png", kRankTag, w / 2, 120, "PauseRank")->setVisible(false);
  // The keys, on the dim below the box.
  const float below = box()->y() - box()->size().height / 2 - 70;
  shell::AddKeysHint(this, "TetrisContent.xml", box()->x(), below, 580);
  return true;
}

void CFreePause::onButton(int tag) {
  switch (tag) {
    case kHomeTag:
      GoToStartScene();
      break;
    case kReplayTag:
      answer(1);
      break;
    case kContinueTag:
      answer(0);
      break;
    default:
      break;
  }
}

// Back into the game, as continue does: leaving is the home button's.
bool CFreePause::answerBackKey() {
  // A dialog already on its way out leaves the key to the scene.
  if (closing()) return false;
  onButton(kContinueTag);
  return true;
}

}  // namespace freeblock
