/*
 * Shows the used and the best time of a solved puzzle and leads on from there. Setup hides the
 * banner ad, adds two caption-and-clock rows and then the button row, with a share button only if
 * the host allows it. HandleItem restarts the game layer beside the dialog, opens the next puzzle,
 * returns to the level list or shares. The static functions at the end pass straight on to the
 * puzzle generator's free functions.
 */
#include "games/sudoku/dialogs/success_layer.h"

#include "games/sudoku/board/hms_layout.h"
#include "games/sudoku/dialogs/dialog_routes.h"
#include "games/sudoku/game/mode_scenes.h"
#include "games/sudoku/game/normal_main_layer.h"
#include "games/sudoku/game/normal_main_scene.h"
#include "games/sudoku/rules/level_solved.h"
#include "games/sudoku/rules/progress.h"
#include "games/sudoku/rules/random_puzzle.h"
#include "games/sudoku/rules/sudoku_globals.h"
#include "games/sudoku/rules/user_default_cfg.h"
#include "platform/pub_host.h"
#include "platform/zorvane_ad.h"
#include "shell/language.h"
#include "shell/share_app.h"
#include "stage/sprite.h"

namespace shudu {

namespace {
constexpr uint8_t kDim = 128;
constexpr float kKeyWidth = 136.f;
constexpr float kKeyGap = 30.f;
constexpr float kKeyRowY = 108.f;
constexpr float kClockGap = 12.f;
constexpr float kTimeRowGap = 14.f;
constexpr int kJapaneseVariant = 3;
constexpr float kJapaneseClockScale = 0.75f;
constexpr float kJapaneseBestShift = 15.f;

// A caption centred at (x, y) with its clock to the right.
CHmsLayout* addTimeRow(stage::Node* box, const char* caption, const char* name, float x, float y,
                       int seconds, const char* digits, const char* colon, float scale, float shift) {
  auto* label = stage::Sprite::create(caption);
  label->setAnchor(0.5f, 0.5f);
  label->setPosition(x, y);
  label->setName(std::string(name) + "Decs");
  box->addChild(label, 1);
  CHmsLayout* clock = CHmsLayout::create(seconds, digits, 32, 42, colon);
  // Replaces the centred anchor set by the clock's own init, so that x is its left edge.
  clock->setAnchor(0, 0.5f);
  clock->setScale(scale);
  // The caption is centred on x, so half its width leads to its right edge: with x = 300, a width
  // of 200 and no shift the clock starts at 300 + 100 + 12 = 412.
  clock->setPosition(x + label->size().width / 2 + kClockGap + shift, y);
  clock->setName(name);
  box->addChild(clock, 1);
  return clock;
}
}  // namespace

CSuccessLayer* CSuccessLayer::create(int usedSeconds, int bestSeconds) {
  return stage::makeAutoreleased<CSuccessLayer>(usedSeconds, bestSeconds);
}

bool CSuccessLayer::init(int usedSeconds, int bestSeconds) {
  if (!initDialog(g_pSuccessLayerName, kDim, "OverLayer/MsgBox.png")) return false;
  // Replay and next show the banner again.
  ZorvaneAd::hideBanner();
  const stage::Size b = box()->size();
  addBoxPicture("OverLayer/Title.png", b.width / 2, b.height + 50, "Title");
  addBoxPicture("OverLayer/Caidai.png", b.width / 2, b.height * 0.92f, "Caidai");

  const bool japanese = shell::getLanguageVariant() == kJapaneseVariant;
  const float scale = japanese ? kJapaneseClockScale : 1.f;
  const float usedY = b.height * 0.49f;
  // Serves only for measuring and is not added to the box; addTimeRow makes its own sprite from
  // the same picture.
  auto* usedCaption = stage::Sprite::create("OverLayer/CurTmDecs.png");
  // An eighth of the caption width, so 25 for a caption 200 wide; the best-time row uses a fixed
  // shift instead.
  const float usedShift = japanese ? usedCaption->size().width / 8 : 0.f;
  addTimeRow(box(), "OverLayer/CurTmDecs.png", "UsedTime", b.width / 2, usedY, usedSeconds,
             "OverLayer/CurTmNumbers.png", "OverLayer/CurTmColon.png", scale, usedShift);
  // The second row lies one caption height plus the gap lower, so 54 below for a caption 40 high.
  const float bestY = usedY - (usedCaption->size().height + kTimeRowGap);
  addTimeRow(box(), "OverLayer/HisTmDecs.png", "BestTime", b.width / 2, bestY, bestSeconds,
             "OverLayer/HisTmNumbers.png", "OverLayer/HisTmColon.png", scale,
             japanese ? kJapaneseBestShift : 0.f);

  // Distance between button centres: 136 + 30 = 166, giving offsets of -166, 0 and +166 from the
  // middle of the box.
  const float step = kKeyWidth + kKeyGap;
  addBoxButton("OverLayer/SelectHurdle.png", kTagLevelList, b.width / 2 - step, kKeyRowY, "SelectHurdle");
  addBoxButton("OverLayer/Replay.png", kTagReplay, b.width / 2, kKeyRowY, "Replay");
  addBoxButton("OverLayer/Next.png", kTagNext, b.width / 2 + step, kKeyRowY, "Next");
  // A negative y puts this button below the lower edge of the box.
  if (PUB_IsShowShare()) addBoxButton("OverLayer/Share.png", kTagShare, b.width / 2, -80, "Share");
  dropIn();
  return true;
}

void CSuccessLayer::HandleItem(int tag) {
  switch (tag) {
    case kTagLevelList: FadeToLevelList(); break;
    case kTagReplay:
      ZorvaneAd::showBanner(1);
      // The game layer is found through the dialog's parent, so this must come before
      // removeFromParent, which takes the dialog away at once without the closing animation.
      if (CNormalMainLayer* game = GameLayerBeside(this)) game->Replay();
      removeFromParent();
      break;
    case kTagNext: {
      ZorvaneAd::showBanner(1);
      CUserDefaultCfg* cfg = CUserDefaultCfg::GetInstance();
      const int mode = cfg->GetMode();
      // The limited number goes back into the global before a level scene is created, because
      // CreateLevelScene receives only the mode.
      g_iHurdleId = LimitMaxFinish(mode, cfg->GetLevelByMode(mode), g_iHurdleId);
      // Both must hold: the mode offers random puzzles and the puzzle just played was one.
      const bool random = HasRandomPuzzle(mode) && g_iHurdleType == kRandomPuzzle;
      SwitchToScene(random ? CreateFreshRandomPuzzleScene(mode) : CreateLevelScene(mode));
      break;
    }
    // Sharing leaves the dialog open, so the other buttons remain available.
    case kTagShare: shareApp(-1); break;
    default: break;
  }
}

void CSuccessLayer::CreateNewData(int sizeFlag, HurdleList& puzzle, HurdleList& answer) {
  // The shudu:: prefix selects the free function; without it the name would mean this member,
  // which would call itself without end. The two functions below need it for the same reason.
  shudu::CreateNewData(sizeFlag, puzzle, answer);
}

int CSuccessLayer::CalcIndex(int sizeFlag, int x, int y) { return shudu::CalcIndex(sizeFlag, x, y); }

void CSuccessLayer::FreeHurdleInfo(HurdleList& cells) { shudu::FreeHurdleInfo(cells); }

}  // namespace shudu
