/*
 * Opens the level list as a scene: init merges waiting level packs and adds one list layer, and
 * the back key goes to whatever lies on top of that list. The scene keeps no pointer to the layer
 * but finds it by name at each use. The shell creates the scene through the factory registered at
 * the end.
 */
#include "games/sudoku/select/select_hurdle_scene.h"

#include "framework/my_user_helper.h"
#include "games/sudoku/rules/progress.h"
#include "games/sudoku/rules/sudoku_services.h"
#include "games/sudoku/rules/user_default_cfg.h"
#include "framework/rating/game_reputation_layer.h"
#include "framework/updates/check_update_levels.h"
#include "games/sudoku/select/rand_refresh_layer.h"
#include "games/sudoku/select/select_hurdle_layer.h"
#include "games/sudoku/select/task_layer.h"
#include "shell/scene_registry.h"

namespace shudu {

CSelectHurdleScene* CSelectHurdleScene::create() { return stage::makeAutoreleased<CSelectHurdleScene>(); }

bool CSelectHurdleScene::init() {
  if (!CBaseScene::init()) return false;
  // A pack that arrived since the last visit is merged before the list counts its levels.
  CheckUpdate(ns_common::CCheckUpdateLevels::Instance()->HasDownLoadlevels(g_ShuduUpdateDir), *Services().levels, ns_common::GameReputationLayer::needReputation,
              *CUserDefaultCfg::GetInstance(), g_vctUpdateCount);
  CSelectHurdleLayer* layer = CSelectHurdleLayer::create();
  // A scene without its list would have nothing to show, so init reports failure.
  if (!layer) return false;
  addChild(layer);
  return true;
}

void CSelectHurdleScene::onBackKey() {
  CSelectHurdleLayer* layer = ListLayer();
  if (!layer) return;
  // The back key closes a dialog over the list before it leaves the list.
  if (auto* tasks = dynamic_cast<CTaskLayer*>(layer->childByName(g_pTaskLayer))) {
    // Returning after the close makes one key press undo one step only.
    tasks->Close();
    return;
  }
  if (auto* ask = dynamic_cast<CRandRefreshLayer*>(layer->childByName(g_pRandRefreshLayer))) {
    ask->close();
    return;
  }
  layer->GoBack();
}

// Null when no child carries the name or it has another type, so callers must check.
CSelectHurdleLayer* CSelectHurdleScene::ListLayer() const {
  return dynamic_cast<CSelectHurdleLayer*>(childByName(g_pSelectHurdleLayer));
}

void RegisterSudokuList() {
  shell::registerSceneFactory(shell::scenes::kSudokuLevels,
                              []() -> stage::Scene* { return CSelectHurdleScene::create(); });
}

}  // namespace shudu
