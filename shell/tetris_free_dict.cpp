/*
 * Binds 28 global text pointers to XML keys through one table and fills them in a single pass.
 * initTrtrisFreeDict walks the table, asks an XMLFileUnit for each key, stores the answer in a
 * process-long deque and points the global at the stored characters. The globals are plain
 * pointers, so code that copied one before a later load keeps showing the earlier text until it
 * reads the global again.
 */
#include "shell/tetris_free_dict.h"

#include <deque>
#include <string>

#include "shell/xml_file_unit.h"

// The empty literals are static initialisers, so the pointers are usable before any other code
// runs.
const char* N2048_Ln_MagicClolrName = "";
const char* N2048_Ln_MagicClolrInfo = "";
const char* N2048_Ln_LuckyName = "";
const char* N2048_Ln_LuckyInfo = "";
const char* N2048_Ln_ResetName = "";
const char* N2048_Ln_ResetInfo = "";
const char* N2048_Ln_UndoName = "";
const char* N2048_Ln_UndoInfo = "";
const char* N2048_Ln_HammerName = "";
const char* N2048_Ln_HammerInfo = "";
const char* N2048_Ln_RetryName = "";
const char* N2048_Ln_RetryInfo = "";
const char* N2048_Ln_RefreshBlockName = "";
const char* N2048_Ln_RefreshBlockInfo = "";
const char* N2048_Ln_AddBlockName = "";
const char* N2048_Ln_AddBlockInfo = "";
const char* N2048_Ln_HexAddBlockInfo = "";
const char* N2048_Ln_DeleteBlockName = "";
const char* N2048_Ln_DeleteBlockInfo = "";
const char* N2048_Ln_HexDeleteBlockInfo = "";
const char* N2048_Ln_BlockAliveName = "";
const char* N2048_Ln_BlockAliveInfo = "";
const char* N2048_Ln_PopAliveName = "";
const char* N2048_Ln_PopALiveInfo = "";
const char* N2048_Ln_GameItemMemo = "";
const char* N2048_Ln_GameOver_Hint = "";
const char* N2048_Ln_GetScore_Hint = "";
const char* N2048_Ln_TetrisNoGold = "";

namespace {
// One row of the table: the element name to look up and the address of the global to redirect,
// which is why text is a pointer to a pointer.
struct Entry {
  const char* key;
  const char** text;
};

// A new text needs its global, its extern declaration and a row here; without the row it stays "".
const Entry kEntries[] = {
    {"Ln_MagicClolrName", &N2048_Ln_MagicClolrName},
    {"Ln_MagicClolrInfo", &N2048_Ln_MagicClolrInfo},
    {"Ln_LuckyName", &N2048_Ln_LuckyName},
    {"Ln_LuckyInfo", &N2048_Ln_LuckyInfo},
    {"Ln_ResetName", &N2048_Ln_ResetName},
    {"Ln_ResetInfo", &N2048_Ln_ResetInfo},
    {"Ln_UndoName", &N2048_Ln_UndoName},
    {"Ln_UndoInfo", &N2048_Ln_UndoInfo},
    {"Ln_HammerName", &N2048_Ln_HammerName},
    {"Ln_HammerInfo", &N2048_Ln_HammerInfo},
    {"Ln_RetryName", &N2048_Ln_RetryName},
    {"Ln_RetryInfo", &N2048_Ln_RetryInfo},
    {"Ln_RefreshBlockName", &N2048_Ln_RefreshBlockName},
    {"Ln_RefreshBlockInfo", &N2048_Ln_RefreshBlockInfo},
    {"Ln_AddBlockName", &N2048_Ln_AddBlockName},
    {"Ln_AddBlockInfo", &N2048_Ln_AddBlockInfo},
    {"Ln_HexAddBlockInfo", &N2048_Ln_HexAddBlockInfo},
    {"Ln_DeleteBlockName", &N2048_Ln_DeleteBlockName},
    {"Ln_DeleteBlockInfo", &N2048_Ln_DeleteBlockInfo},
    {"Ln_HexDeleteBlockInfo", &N2048_Ln_HexDeleteBlockInfo},
    {"Ln_BlockAliveName", &N2048_Ln_BlockAliveName},
    {"Ln_BlockAliveInfo", &N2048_Ln_BlockAliveInfo},
    {"Ln_PopAliveName", &N2048_Ln_PopAliveName},
    {"Ln_PopALiveInfo", &N2048_Ln_PopALiveInfo},
    {"Ln_GameItemMemo", &N2048_Ln_GameItemMemo},
    {"Ln_GameOver_Hint", &N2048_Ln_GameOver_Hint},
    {"Ln_GetScore_Hint", &N2048_Ln_GetScore_Hint},
    {"Ln_NoGold", &N2048_Ln_TetrisNoGold},
};
}  // namespace

// True means only that the file was found. If it is not readable XML, every lookup gives "" and
// all the globals are set to that.
bool initTrtrisFreeDict() {
  XMLFileUnit unit;
  if (!unit.init("TetrisContent.xml")) return false;
  // Each load gets fresh buffers that live until the process ends: a screen may still hold a
  // pointer from an earlier load.
  static std::deque<std::string> store;
  for (const Entry& e : kEntries) {
    // A deque never moves its elements on push_back, so c_str() pointers handed out earlier stay
    // valid; a growing vector would break them.
    store.push_back(unit.getStringByKey(e.key));
    *e.text = store.back().c_str();
  }
  return true;
}
