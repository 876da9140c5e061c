/*
 * Turns a game in progress into JSON text and back, then decides whether what was read can be
 * played on. Decoding is lenient, replacing each unusable member by its default, while ResumeFrom
 * is strict and rejects the whole save if its board or score breaks the rules. The two are
 * separate steps, so a decoded SaveData must still pass through ResumeFrom before its board is
 * used.
 */
#include "games/plusone/rules/save_file.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>

#include "games/plusone/rules/group.h"
#include "util/json_reader.h"

namespace plusone {

namespace {
constexpr const char* kPrevious = "positionPreADDONE";
constexpr const char* kPosition = "positionADDONE";
constexpr const char* kScore = "curscoreADDONE";
constexpr const char* kTarget = "targetADDONE";
constexpr const char* kCostTime = "costtimeADDONE";
constexpr const char* kStepCount = "stepcountADDONE";

std::string StringMember(const rapidjson::Value& root, const char* key) {
  auto it = root.FindMember(key);
  if (it == root.MemberEnd() || !it->value.IsString()) return "";
  // Passing the length keeps any NUL character that an escaped JSON string may contain.
  return std::string(it->value.GetString(), it->value.GetStringLength());
}

int IntMember(const rapidjson::Value& root, const char* key, int fallback) {
  // IsInt is false for numbers written with a fraction, such as 12.0, and for integers outside the
  // int range, so both take the fallback.
  auto it = root.FindMember(key);
  return it != root.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : fallback;
}
}  // namespace

std::string EncodeSave(const SaveData& save) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
  w.StartObject();
  w.Key(kPrevious);
  w.String(save.previous.c_str(), rapidjson::SizeType(save.previous.size()));
  w.Key(kPosition);
  w.String(save.position.c_str(), rapidjson::SizeType(save.position.size()));
  w.Key(kScore);
  w.Int(save.score);
  w.Key(kTarget);
  w.Int(save.target);
  w.Key(kCostTime);
  // JSON has no form for NaN or infinity and the writer refuses them, which would leave this key
  // without a value and the object malformed.
  w.Double(std::isfinite(save.costTime) ? save.costTime : 0.0);
  w.Key(kStepCount);
  w.Int(save.stepCount);
  w.EndObject();
  return buffer.GetString();
}

SaveData DecodeSave(std::string_view text) {
  SaveData save;
  rapidjson::Document doc;
  if (!jsonread::parse(text, doc) || !doc.IsObject()) return save;
  save.previous = StringMember(doc, kPrevious);
  save.position = StringMember(doc, kPosition);
  save.score = IntMember(doc, kScore, 0);
  save.target = IntMember(doc, kTarget, 10);
  save.stepCount = IntMember(doc, kStepCount, 0);
  auto it = doc.FindMember(kCostTime);
  // IsNumber also accepts a cost time written as an integer; GetDouble converts it.
  if (it != doc.MemberEnd() && it->value.IsNumber() && std::isfinite(it->value.GetDouble()))
    save.costTime = it->value.GetDouble();
  return save;
}

std::optional<ResumedGame> ResumeFrom(const SaveData& save) {
  if (save.position.empty() || save.score < 0) return std::nullopt;
  std::optional<Board> board = BoardFromText(save.position);
  // The order matters: the board may be dereferenced only after the null test. A board that still
  // has a group to merge is refused because merges start only from a tap or the change item.
  if (!board || board->blockCount() != kCells || FindMergingCell(*board)) return std::nullopt;
  return ResumedGame{*board, save.score};
}

}  // namespace plusone
