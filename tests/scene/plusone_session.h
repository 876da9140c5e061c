#pragma once
// Click plus one played through build/tessera's headless driver: boards written as text, taps on
// cells and buttons, nodes looked up by name and the save file read back.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver_session.h"

namespace plusonetest {

using tessera_test::DriverSession;

// A board text from rows written top row first, as the board looks on screen.
inline std::string BoardText(const std::vector<std::vector<int>>& rowsTopDown, int lives) {
  std::string text;
  for (int r = 4; r >= 0; --r)
    for (int c = 0; c < 5; ++c) text += std::to_string(rowsTopDown[r][c]) + ",";
  return text + std::to_string(lives);
}

// Boards of the tests, as text (cells row by row from the bottom, lives last). On the quiet board
// no two neighbours are equal; on "nine" the 2 at the lower left has two 3s to its right; on
// "chain" the fall after that merge lines up three 5s.
inline std::string QuietBoard(int lives) {
  return "1,3,5,2,4,2,4,1,3,5,3,5,2,4,1,4,1,3,5,2,5,2,4,1,3," + std::to_string(lives);
}
inline std::string NineBoard(int lives) {
  return "2,3,3,2,4,2,1,4,3,5,3,5,2,4,1,4,1,3,5,2,5,2,4,1,3," + std::to_string(lives);
}
inline std::string ChainBoard(int lives) {
  return "2,3,3,4,4,2,1,2,5,2,3,5,5,1,1,4,1,3,5,2,5,2,4,1,3," + std::to_string(lives);
}

inline int CellX(int column) { return 30 + 66 + column * 132; }
inline int CellY(int row) { return 151 + 66 + row * 132; }

class PlusOneSession {
 public:
  explicit PlusOneSession(const std::string& locale = "en_US", std::string dataDir = "")
      : app_({"--locale", locale, "--seed", "11"}, std::move(dataDir)) {}

  DriverSession& app() { return app_; }

  bool ok(const std::string& command) {
    rapidjson::Document r = app_.send(command);
    const bool good = r.IsObject() && r.HasMember("ok") && r["ok"].GetBool();
    EXPECT_TRUE(good) << command << " -> " << DriverSession::toJson(r);
    return good;
  }

  // Skips the first-visit guide, then opens the game on the given board and score.
  void openBoard(const std::string& board, int score = 0, int best = 1) {
    ok("setkv bestScoreADDONE int " + std::to_string(best));
    ok("plusone-board " + board + " " + std::to_string(score));
    ok("wait 1.2");
  }

  void tapCell(int column, int row, double settle = 2.0) {
    ok("tap " + std::to_string(CellX(column)) + " " + std::to_string(CellY(row)));
    ok("wait " + std::to_string(settle));
  }
  void tap(int x, int y, double settle = 0.2) {
    ok("tap " + std::to_string(x) + " " + std::to_string(y));
    ok("wait " + std::to_string(settle));
  }

  // The first node of that name; an object without members when there is none.
  rapidjson::Document find(const std::string& name) {
    rapidjson::Document r = app_.send("find " + name);
    rapidjson::Document node;
    node.SetObject();
    if (r.IsObject() && r.HasMember("found") && r["found"].IsObject()) node.CopyFrom(r["found"], node.GetAllocator());
    return node;
  }
  // The text of the first node named `name` inside the first node named `under` (two screens
  // may use the same widget names).
  std::string textUnder(const std::string& under, const std::string& name) {
    rapidjson::Document t = app_.send("tree");
    const rapidjson::Value* scope = t.HasMember("tree") ? byName(t["tree"], under) : nullptr;
    const rapidjson::Value* node = scope ? byName(*scope, name) : nullptr;
    return node ? (*node)["text"].GetString() : "missing";
  }
  static const rapidjson::Value* byName(const rapidjson::Value& n, const std::string& name) {
    if (n["name"] == name.c_str()) return &n;
    for (const auto& c : n["children"].GetArray())
      if (const rapidjson::Value* hit = byName(c, name)) return hit;
    return nullptr;
  }
  bool exists(const std::string& name) { return find(name).HasMember("kind"); }
  bool visible(const std::string& name) {
    rapidjson::Document n = find(name);
    return n.HasMember("visible") && n["visible"].GetBool();
  }
  std::string picture(const std::string& name) {
    rapidjson::Document n = find(name);
    return n.HasMember("picture") ? n["picture"].GetString() : "";
  }
  std::string text(const std::string& name) {
    rapidjson::Document n = find(name);
    return n.HasMember("text") ? n["text"].GetString() : "";
  }
  bool enabled(const std::string& name) {
    rapidjson::Document n = find(name);
    return n.HasMember("enabled") && n["enabled"].GetBool();
  }
  std::string blockPicture(int column, int row) {
    return picture("block_" + std::to_string(column) + "_" + std::to_string(row));
  }

  // A value of the key-value store as its JSON text ("9", "true", "null").
  std::string kv(const std::string& key) {
    rapidjson::Document r = app_.send("kv " + key);
    return r.IsObject() && r.HasMember("value") ? DriverSession::toJson(r["value"]) : "missing";
  }

  // The saved game's JSON object (empty object when there is no readable save).
  rapidjson::Document save() {
    // The save is written by the file's writer thread, in its own time: let the game hand in
    // what the last frames changed, then wait until the writer has put it on file.
    ok("frames 3");
    ok("flush");
    std::ifstream in(app_.dataDir() + "/ADDONE.data", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string b = bytes.str();
    rapidjson::Document doc;
    doc.SetObject();
    if (b.size() < 8) return doc;
    int32_t length = 0;
    memcpy(&length, b.data(), 4);
    size_t start = b.compare(4, 8, std::string("encrypt\0", 8)) == 0 ? 12 : 4;
    if (length < 0 || start + size_t(length) > b.size()) return doc;
    doc.Parse(b.substr(start, size_t(length)).c_str());
    if (!doc.IsObject()) doc.SetObject();
    return doc;
  }
  std::string savedBoard() {
    rapidjson::Document s = save();
    return s.HasMember("positionADDONE") ? s["positionADDONE"].GetString() : "missing";
  }

  int finish() { return app_.finish(); }

 private:
  DriverSession app_;
};

}  // namespace plusonetest
