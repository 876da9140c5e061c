/*
 * Loads the display texts once from an XML file and publishes them in two ways: as global C string
 * pointers, and as strings inside the item records. Two tables drive the load, one pairing each
 * key with the global it fills and the other giving three keys per item. The strings behind the
 * globals are owned by a store that lives as long as the program, so the pointers stay valid after
 * the XML reader is gone.
 */
#include "games/plusone/texts.h"

#include <deque>
#include <string>

#include "games/plusone/rules/game_items.h"
#include "shell/xml_file_unit.h"

namespace plusone {

// Each pointer starts on a string literal, so it can be read before the load. Code that copies one
// of these pointers early keeps the old text, because loading redirects the global and does not
// change the characters it pointed to.
const char* N2048_Ln_ScoreStr = "";
const char* N2048_Ln_BestScoreStr = "";
const char* N2048_Ln_StartGameStr = "";
const char* N2048_Ln_ShareStr = "";
const char* N2048_Ln_ReStartStr = "";
const char* N2048_Ln_RetrunListStr = "";
const char* N2048_Ln_AgainSure = "";
const char* N2048_Ln_ChallangeHighScroe = "";
const char* N2048_Ln_SureStr = "";
const char* N2048_Ln_CancleStr = "";
const char* N2048_Ln_TipFinish = "";
const char* N2048_Ln_ItemFree = "";
const char* N2048_Ln_ItemPrice = "";
const char* N2048_Ln_RewardGold = "";
const char* N2048_Ln_NoRewardGold = "";
const char* N2048_Ln_NoGold = "";
const char* N2048_Ln_StartUse = "";
const char* N2048_Ln_CantUseOnStart = "";
const char* N2048_Ln_CantUseRepeat = "";
const char* N2048_Ln_CantUseHalf = "";
const char* N2048_Ln_CantUseGameItem = "";
const char* N2048_Ln_BeyondTimes = "";
const char* N2048_Ln_Line_ScoreHint = "";
const char* N2048_Ln_Line_StartHint = "";
const char* N2048_Ln_Line_OverHint = "";
const char* N2048_Ln_LineUp_ScoreHint = "";
const char* N2048_Ln_LineUp_StartHint = "";
const char* N2048_Ln_LineUp_OverHint = "";
const char* N2048_Ln_Pop_ScoreHint = "";
const char* N2048_Ln_Pop_StartHint = "";
const char* N2048_Ln_Pop_OverHint = "";
const char* N2048_Ln_ThisTimeScoreStr = "";
const char* N2048_Ln_NoBlockHammer = "";
const char* N2048_Ln_BeatCountStr = "";

namespace {

// Links an XML key to the address of a global pointer, which lets one loop redirect them all.
struct Entry {
  const char* key;
  const char** text;
};

// A new text needs both a global above and a row here; without the row the global silently keeps
// its initial literal. The key and the address are not checked against each other, so a mismatched
// pair would load the wrong text.
const Entry kEntries[] = {
    {"N2048_Ln_ScoreStr", &N2048_Ln_ScoreStr},
    {"N2048_Ln_BestScoreStr", &N2048_Ln_BestScoreStr},
    {"N2048_Ln_StartGameStr", &N2048_Ln_StartGameStr},
    {"N2048_Ln_ShareStr", &N2048_Ln_ShareStr},
    {"N2048_Ln_ReStartStr", &N2048_Ln_ReStartStr},
    {"N2048_Ln_RetrunListStr", &N2048_Ln_RetrunListStr},
    {"N2048_Ln_AgainSure", &N2048_Ln_AgainSure},
    {"N2048_Ln_ChallangeHighScroe", &N2048_Ln_ChallangeHighScroe},
    {"N2048_Ln_SureStr", &N2048_Ln_SureStr},
    {"N2048_Ln_CancleStr", &N2048_Ln_CancleStr},
    {"N2048_Ln_TipFinish", &N2048_Ln_TipFinish},
    {"N2048_Ln_ItemFree", &N2048_Ln_ItemFree},
    {"N2048_Ln_ItemPrice", &N2048_Ln_ItemPrice},
    {"N2048_Ln_RewardGold", &N2048_Ln_RewardGold},
    {"N2048_Ln_NoRewardGold", &N2048_Ln_NoRewardGold},
    {"N2048_Ln_NoGold", &N2048_Ln_NoGold},
    {"N2048_Ln_StartUse", &N2048_Ln_StartUse},
    {"N2048_Ln_CantUseOnStart", &N2048_Ln_CantUseOnStart},
    {"N2048_Ln_CantUseRepeat", &N2048_Ln_CantUseRepeat},
    {"N2048_Ln_CantUseHalf", &N2048_Ln_CantUseHalf},
    {"N2048_Ln_CantUseGameItem", &N2048_Ln_CantUseGameItem},
    {"N2048_Ln_BeyondTimes", &N2048_Ln_BeyondTimes},
    {"N2048_Ln_Line_ScoreHint", &N2048_Ln_Line_ScoreHint},
    {"N2048_Ln_Line_StartHint", &N2048_Ln_Line_StartHint},
    {"N2048_Ln_Line_OverHint", &N2048_Ln_Line_OverHint},
    {"N2048_Ln_LineUp_ScoreHint", &N2048_Ln_LineUp_ScoreHint},
    {"N2048_Ln_LineUp_StartHint", &N2048_Ln_LineUp_StartHint},
    {"N2048_Ln_LineUp_OverHint", &N2048_Ln_LineUp_OverHint},
    {"N2048_Ln_Pop_ScoreHint", &N2048_Ln_Pop_ScoreHint},
    {"N2048_Ln_Pop_StartHint", &N2048_Ln_Pop_StartHint},
    {"N2048_Ln_Pop_OverHint", &N2048_Ln_Pop_OverHint},
    {"N2048_Ln_ThisTimeScoreStr", &N2048_Ln_ThisTimeScoreStr},
    {"N2048_Ln_NoBlockHammer", &N2048_Ln_NoBlockHammer},
    {"N2048_Ln_BeatCountStr", &N2048_Ln_BeatCountStr},
};

// The name, info and memo members hold XML keys, not display texts; they fill the item's name,
// description and note in that order.
struct ItemTexts {
  ItemId id;
  const char* name;
  const char* info;
  const char* memo;
};

// Rows are matched by their id, so unlike the item records their order does not matter.
const ItemTexts kItemTexts[] = {
    {ItemId::Refresh, "N2048_Ln_ReFreshName", "N2048_Ln_ReFreshInfo", "N2048_Ln_ReFreshMemo"},
    {ItemId::Break, "N2048_Ln_BreakName", "N2048_Ln_BreakInfo", "N2048_Ln_BreakMemo"},
    {ItemId::MagicColor, "N2048_Ln_ColorName", "N2048_Ln_ColorInfo", "N2048_Ln_ColorMemo"},
    {ItemId::Undo, "N2048_Ln_UndoName", "N2048_Ln_UndoInfo", "N2048_Ln_UndoMemo"},
    {ItemId::Half, "N2048_Ln_HalfName", "N2048_Ln_HalfInfo", "N2048_Ln_HalfMemo"},
    {ItemId::PauseTime, "N2048_Ln_PauseName", "N2048_Ln_PauseInfo", "N2048_Ln_PauseMemo"},
};

// Owns the characters that the globals point to. A vector could move its strings when it grows,
// and short strings often keep their characters inside the object, so pointers taken earlier would
// dangle. Nothing may be removed from this store while the globals are in use.
std::deque<std::string>& Store() {
  static std::deque<std::string> store;  // a deque never moves what it holds
  return store;
}

// Set only after a complete load, and never cleared, so the texts cannot be loaded a second time
// in one run.
bool g_loaded = false;

}  // namespace

bool N2048_initAppLangDict() {
  if (g_loaded) return true;
  XMLFileUnit unit;
  // A failed init returns before any text is touched and leaves g_loaded false, so a later call
  // tries again.
  if (!unit.init("N2048Content.xml")) return false;
  // The reader is local to this function, so each text is copied into the store and the global
  // points at that copy.
  for (const Entry& e : kEntries) *e.text = Store().emplace_back(unit.getStringByKey(e.key)).c_str();
  for (const ItemTexts& t : kItemTexts) {
    GameItem& item = Item(t.id);
    // Item texts are std::string members that own their characters, so they need no copy in the
    // store. Prices and keys in the record stay as they were.
    item.name = unit.getStringByKey(t.name);
    item.description = unit.getStringByKey(t.info);
    item.note = unit.getStringByKey(t.memo);
  }
  g_loaded = true;
  return true;
}

// Counts only the copies behind the globals, not the item texts: 0 before a load and 34, one per
// row of kEntries, after it. Further calls to the loader must leave it at 34.
int N2048_textCopyCount() { return int(Store().size()); }

}  // namespace plusone
