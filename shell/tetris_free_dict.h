#pragma once
// The block puzzle's texts from "TetrisContent.xml", loaded once at start-up. Each global holds
// the text of the key of the same name without the "N2048_" prefix ("Ln_NoGold" goes to
// N2048_Ln_TetrisNoGold). Until they are loaded, and when the file is missing, every one is ""
// (never null), so a dialog shows an empty line instead of failing. Loaded texts are never freed.

extern const char* N2048_Ln_MagicClolrName;
extern const char* N2048_Ln_MagicClolrInfo;
extern const char* N2048_Ln_LuckyName;
extern const char* N2048_Ln_LuckyInfo;
extern const char* N2048_Ln_ResetName;
extern const char* N2048_Ln_ResetInfo;
extern const char* N2048_Ln_UndoName;
extern const char* N2048_Ln_UndoInfo;
extern const char* N2048_Ln_HammerName;
extern const char* N2048_Ln_HammerInfo;
extern const char* N2048_Ln_RetryName;
extern const char* N2048_Ln_RetryInfo;
extern const char* N2048_Ln_RefreshBlockName;
extern const char* N2048_Ln_RefreshBlockInfo;
extern const char* N2048_Ln_AddBlockName;
extern const char* N2048_Ln_AddBlockInfo;
extern const char* N2048_Ln_HexAddBlockInfo;
extern const char* N2048_Ln_DeleteBlockName;
extern const char* N2048_Ln_DeleteBlockInfo;
extern const char* N2048_Ln_HexDeleteBlockInfo;
extern const char* N2048_Ln_BlockAliveName;
extern const char* N2048_Ln_BlockAliveInfo;
extern const char* N2048_Ln_PopAliveName;
extern const char* N2048_Ln_PopALiveInfo;
extern const char* N2048_Ln_GameItemMemo;
extern const char* N2048_Ln_GameOver_Hint;
extern const char* N2048_Ln_GetScore_Hint;
extern const char* N2048_Ln_TetrisNoGold;

// Opens "TetrisContent.xml" through the search list and copies every key's text into its global;
// a missing key gives "". A missing file changes nothing. Answers whether the file was found.
bool initTrtrisFreeDict();
