/*
 * Converts a saved game between SAVE_DATA_VALUE and JSON text, and builds two snapshots that need
 * no text: the guide's and the one a finished game leaves. Apart from the revive key, both
 * directions take their key names from the free mode's record. Decoding works in two stages, best
 * score first and the resumable game second, so a failure in the second still returns the first.
 */
#include "games/blocks/rules/save_snapshot.h"

#include <algorithm>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "games/blocks/rules/mode_record.h"
#include "util/json_reader.h"

namespace freeblock {

namespace {
constexpr int kHighestStoredColour = 10;

const GameSetMode& Mode() { return N2048_GAME_SET_MODE_FREE; }

// IsInt is also false for 12.0 and for whole numbers beyond the int range, so GetInt loses nothing
// here.
bool NonNegativeInt(const rapidjson::Value& v) { return v.IsInt() && v.GetInt() >= 0; }

// The pointer leads into the parsed document and must not outlive it. root has to be an object;
// null means the key is absent.
const rapidjson::Value* Member(const rapidjson::Value& root, const char* key) {
  auto it = root.FindMember(key);
  return it == root.MemberEnd() ? nullptr : &it->value;
}
}  // namespace

std::string EncodeSaveData(const SAVE_DATA_VALUE& data) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
  w.StartObject();
  w.Key(Mode().savedFlagKey);
  w.Bool(data.saved);
  w.Key(Mode().currentScoreKey);
  w.Int(data.currentScore);
  w.Key(Mode().bestScoreKey);
  w.Int(data.bestScore);
  w.Key(Mode().boardKey);
  w.StartArray();
  for (int8_t c : data.board) w.Int(c);
  w.EndArray();
  w.Key(Mode().trayKey);
  w.StartArray();
  for (int id : data.tray) w.Int(id);
  w.EndArray();
  w.Key(kReviveKey);
  w.Int(data.revive);
  w.EndObject();
  return buffer.GetString();
}

SAVE_DATA_VALUE DecodeSaveData(std::string_view text) {
  SAVE_DATA_VALUE out;
  rapidjson::Document doc;
  if (!jsonread::parse(text, doc) || !doc.IsObject()) return out;
  const rapidjson::Value* best = Member(doc, Mode().bestScoreKey);
  // Stored before the checks below, so each early return carries the record with it.
  if (best && NonNegativeInt(*best)) out.bestScore = best->GetInt();

  const rapidjson::Value* saved = Member(doc, Mode().savedFlagKey);
  const rapidjson::Value* score = Member(doc, Mode().currentScoreKey);
  const rapidjson::Value* board = Member(doc, Mode().boardKey);
  const rapidjson::Value* tray = Member(doc, Mode().trayKey);
  if (!saved || !saved->IsBool() || !saved->GetBool()) return out;
  if (!score || !NonNegativeInt(*score)) return out;
  if (!board || !board->IsArray() || board->Size() != kCellCount) return out;
  if (!tray || !tray->IsArray() || tray->Size() != 3) return out;

  // Cells and ids go into a copy: if the last cell is bad, the 99 already read are dropped and out
  // still has an empty board.
  SAVE_DATA_VALUE game = out;
  for (rapidjson::SizeType i = 0; i < kCellCount; ++i) {
    const rapidjson::Value& c = (*board)[i];
    if (!c.IsInt() || c.GetInt() < 0 || c.GetInt() > kHighestStoredColour) return out;
    game.board[i] = int8_t(c.GetInt());
  }
  for (rapidjson::SizeType i = 0; i < 3; ++i) {
    const rapidjson::Value& id = (*tray)[i];
    if (!id.IsInt() || (id.GetInt() != 0 && !IsShapeId(id.GetInt()))) return out;
    game.tray[i] = id.GetInt();
  }
  game.saved = true;
  game.currentScore = score->GetInt();
  // Optional, unlike the other game fields: a missing key leaves 0, while -1 becomes 0 and 7
  // becomes 3.
  if (const rapidjson::Value* revive = Member(doc, kReviveKey); revive && revive->IsInt())
    game.revive = std::clamp(revive->GetInt(), 0, kMaxReviveCounter);
  return game;
}

SAVE_DATA_VALUE GuideSnapshot() {
  // The first braces are row 0, the bottom of the board, where only columns 1 and 2 are open. The
  // 6 in row 2 lands at index 2 * 10 + 5 = 25.
  static const int8_t rows[kRows][kColumns] = {
      {7, 0, 0, 7, 7, 7, 7, 7, 7, 7}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {5, 5, 5, 5, 5, 6, 0, 0, 5, 5}, {0, 0, 0, 0, 0, 6, 5, 0, 0, 0},
      {0, 0, 0, 0, 0, 6, 5, 0, 0, 0}, {0, 0, 0, 0, 0, 6, 5, 0, 0, 0},
      {0, 0, 0, 0, 0, 6, 5, 0, 0, 0}, {0, 0, 0, 0, 0, 6, 5, 0, 0, 0},
      {0, 0, 0, 0, 0, 6, 5, 0, 0, 0}, {0, 0, 0, 0, 0, 6, 5, 0, 0, 0},
  };
  SAVE_DATA_VALUE data;
  data.saved = true;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) data.board[size_t(r * kColumns + c)] = rows[r][c];
  data.tray = kGuideTray;
  return data;
}

SAVE_DATA_VALUE ClearedSnapshot(int bestScore) {
  SAVE_DATA_VALUE data;
  data.bestScore = bestScore;
  return data;
}

}  // namespace freeblock
