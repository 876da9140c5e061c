/*
 * Puts one game layer into a scene and decides what leaving the app, coming back and the back key
 * do to the running game. The three ways to create it differ only in which layer they make; all
 * end in Attach. On the way to the background the save is flushed and a tick stored, and on return
 * that tick decides whether to pause. The delayed pause and the back key meet in AddPauseNow,
 * which refuses when a pause would not fit the screen.
 */
#include "games/sudoku/game/normal_main_scene.h"

#include <cstdint>

#include "games/sudoku/dialogs/pause_layer.h"
#include "games/sudoku/game/game_dialogs.h"
#include "games/sudoku/game/normal_main_layer.h"
#include "games/sudoku/rules/sudoku_keys.h"
#include "games/sudoku/rules/sudoku_services.h"
#include "stage/ref.h"
#include "util/pub_time.h"

namespace shudu {

const char* const g_pMainSceneName = "MainSceneName";

namespace {
constexpr uint32_t kPauseAfterMillis = 1000;
constexpr float kPauseDelay = 0.2f;
}  // namespace

CNormalMainScene* CNormalMainScene::create() { return stage::makeAutoreleased<CNormalMainScene>(); }

CNormalMainScene* CNormalMainScene::create(const HurdleList& level, const HurdleList& answer) {
  return stage::makeAutoreleased<CNormalMainScene>(level, answer);
}

CNormalMainScene* CNormalMainScene::create(const ShuDuData_V1* save) {
  return stage::makeAutoreleased<CNormalMainScene>(save);
}

bool CNormalMainScene::init() { return CBaseScene::init() && Attach(MakeLayer()); }

bool CNormalMainScene::init(const HurdleList& level, const HurdleList& answer) {
  return CBaseScene::init() && Attach(MakeLayer(level, answer));
}

bool CNormalMainScene::init(const ShuDuData_V1* save) {
  return CBaseScene::init() && Attach(MakeLayer(save));
}

CNormalMainLayer* CNormalMainScene::MakeLayer() { return CNormalMainLayer::create(); }
CNormalMainLayer* CNormalMainScene::MakeLayer(const HurdleList& level, const HurdleList& answer) {
  return CNormalMainLayer::create(level, answer);
}
CNormalMainLayer* CNormalMainScene::MakeLayer(const ShuDuData_V1* save) {
  return CNormalMainLayer::create(save);
}

bool CNormalMainScene::Attach(CNormalMainLayer* layer) {
  setName(g_pMainSceneName);
  // A null layer makes init fail as well, so no scene without a game is set up.
  if (!layer) return false;
  addChild(layer, 0);
  return true;
}

CNormalMainLayer* CNormalMainScene::GameLayer() const {
  // Null when the child is absent or of another type, so callers test the result.
  return dynamic_cast<CNormalMainLayer*>(childByName(g_pNormal9LayerName));
}

void CNormalMainScene::EnterBackGround() {
  if (CNormalMainLayer* layer = GameLayer()) layer->FlushSave();
  // The save above is flushed in either case. With a finished level on screen no tick is needed,
  // since AddPauseNow would refuse anyway.
  if (IsShown(this, kSuccessDialogName) || IsShown(this, kCleanDialogName)) return;
  // Ticks are compared modulo 2^32, so the int key holds any tick.
  const uint32_t tick = uint32_t(PUB_GetTickCount());
  Services().keyValues->SetInt(kKeyEnterBackTick, int32_t(tick));
  Services().keyValues->Flush();
}

void CNormalMainScene::EnterForeGround() {
  const uint32_t stored = uint32_t(Services().keyValues->GetInt(kKeyEnterBackTick, 0));
  const uint32_t now = uint32_t(PUB_GetTickCount());
  // Unsigned subtraction survives the wrap of the counter: stored 4294967000 and now 500 give 796,
  // too short to pause, while now 704 gives 1000 and pauses.
  if (now - stored < kPauseAfterMillis) return;
  CreatePause();
}

void CNormalMainScene::CreatePause() {
  // The screen is examined when the timer fires, not here, so a dialog opened in the meantime
  // still prevents the pause.
  scheduleOnce([this](float) { AddPauseNow(); }, kPauseDelay, "create_pause");
}

void CNormalMainScene::AddPauseNow() {
  CNormalMainLayer* layer = GameLayer();
  if (!layer || layer->IsSolved() || layer->ShowsSolvedView()) return;
  // Over the guide or the restart question, continuing would start the clock under them.
  for (const char* name : {kPauseDialogName, kSuccessDialogName, kCleanDialogName,
                           kGuideLayerName, kConfirmDialogName})
    if (IsShown(this, name)) return;
  // The clock is stopped only if the dialog was really added, as its answer is what starts the
  // clock again.
  if (AddPauseDialog(this, [layer](int) { layer->PauseCb(kPauseContinue); }))
    layer->SetStopFlag(true);
}

// The order of the tests matters: the explanation, then the pause dialog, are closed before
// anything may leave for the level list.
void CNormalMainScene::onBackKey() {
  if (stage::Node* tip = childByName(kTipDialogName); tip && tip->isVisible()) {
    // Removed without being confirmed, so the tool it explains does not run.
    tip->removeFromParent();
    return;
  }
  // The pause dialog closes back into the game, as its continue button does.
  if (auto* pause = dynamic_cast<CPauseLayer*>(childByName(kPauseDialogName)); pause && pause->isVisible()) {
    pause->HandleItem(CPauseLayer::kTagContinue);
    return;
  }
  // A finished level, the restart question and the guide leave for the list as before (the game
  // is saved at every move); over the bare board the back key pauses.
  for (const char* name : {kSuccessDialogName, kCleanDialogName, kConfirmDialogName, kGuideLayerName})
    if (IsShown(this, name)) {
      OpenLevelList();
      return;
    }
  CNormalMainLayer* layer = GameLayer();
  // Covers the success animation, when no dialog is up yet, and the view of a level solved
  // earlier.
  if (layer && (layer->IsSolved() || layer->ShowsSolvedView())) {
    OpenLevelList();
    return;
  }
  AddPauseNow();
}

}  // namespace shudu
