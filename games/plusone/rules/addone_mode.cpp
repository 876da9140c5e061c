/*
 * Defines the click-plus-one record, whose values are matched to the struct's fields by position
 * and so must keep their order, and the current record, which starts as a separate copy.
 */
#include "games/plusone/rules/addone_mode.h"

namespace plusone {

const GameSetMode GAME_SET_MODE_ADDONE = {
    11, "ADDONE", "点击加一", "clickaddone", "click+1/title_zh.png", "click+1/title_en.png",
    "bestScoreADDONE", "curscoreADDONE", "targetADDONE", "positionADDONE", "positionPreADDONE",
    "costtimeADDONE", "stepcountADDONE", "loadoldADDONE", "buyrefreshADDONE",
    "buychangeNumberADDONE", "buyhammerADDONE", "buyundoADDONE", "buyhalfADDONE",
    "buypausetimeADDONE", 0, 5, 5, 11};

GameSetMode N2048_CurGameSet = GAME_SET_MODE_ADDONE;

}  // namespace plusone
