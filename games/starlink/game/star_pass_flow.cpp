/*
 * Carries one pass from the stored choice through its map and clock to the stored result. Begin
 * comes before LoadMap, which picks the map by the guide flag, level and pass read there. MoveOn
 * changes only the stored choice, so level_ and pass_ keep the old pass until the next Begin.
 */
#include "games/starlink/game/star_pass_flow.h"

#include "games/starlink/common/star_common.h"
#include "games/starlink/rules/star_tutorial.h"
#include "util/app_clock.h"

void StarPassFlow::Begin() {
  auto& store = starlink::Store();
  level_ = starlink::CurrentLevel();
  pass_ = starlink::CurrentPass();
  guide_ = store.GetBool(starlink::keys::kIsGuide, false);
  over_ = allDone_ = false;
  winGold_ = 0;
  elapsed_ = 0;
}

bool StarPassFlow::LoadMap(starlink::StarMap& map, starlink::BoardGeometry& geo) {
  if (guide_) {
    map = starlink::TutorialMap();
    geo = starlink::BoardGeometry::ForTutorial();
    loaded_ = true;
  } else {
    loaded_ = starlink::LoadPassMap(level_, pass_, map);
    geo = starlink::BoardGeometry::ForGrid(starlink::GridSizeOf(level_));
  }
  if (!loaded_) map = starlink::StarMap{};
  return loaded_;
}

void StarPassFlow::StartClock() {
  clockStart_ = appclock::nowSeconds();
  clockRunning_ = true;
}

void StarPassFlow::TickClock() {
  // Worked out from the start time, not added up, so late or missed ticks lose nothing.
  if (clockRunning_) elapsed_ = starlink::ElapsedSeconds(appclock::nowSeconds(), clockStart_);
}

void StarPassFlow::StopClock() {
  if (!clockRunning_) return;
  // A last reading before the stop, because ContinueClock resumes from elapsed_.
  elapsed_ = starlink::ElapsedSeconds(appclock::nowSeconds(), clockStart_);
  clockRunning_ = false;
}

void StarPassFlow::ContinueClock() {
  if (clockRunning_ || over_ || guide_ || !loaded_) return;
  // Moves the start back by the time already played: stopped at 40, resumed at 1000, it becomes
  // 960, so the pause is not counted.
  clockStart_ = appclock::nowSeconds() - elapsed_;
  clockRunning_ = true;
}

int StarPassFlow::RecordWin() {
  winGold_ = starlink::RecordWin(starlink::Store(), level_, pass_, starlink::PassCountOf(level_));
  return winGold_;
}

starlink::NextPassResult StarPassFlow::MoveOn() {
  const auto next = starlink::NextPass(starlink::Store(), level_, pass_, starlink::PassCountOf(level_));
  if (next.allDone) {
    // The stored choice stays on this pass.
    allDone_ = true;
    return next;
  }
  starlink::Store().SetInt(starlink::keys::kChooseLevel, next.level);
  starlink::Store().SetInt(starlink::keys::kChoosePass, next.pass);
  return next;
}
