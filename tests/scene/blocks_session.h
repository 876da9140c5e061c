#pragma once
// The block puzzle played through build/tessera's headless driver: a saved game to start from,
// the game's state as `blocks-state` reports it, and drags of tray pieces onto board cells the way
// a finger would do them (grab the piece in its tray slot, move it so its first cell sits over the
// target cell, lift).
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver_session.h"

namespace blockstest {

constexpr int kPitch = 63;

struct Slot {
  float x = 0, y = 0, width = 0;
  int lift = 0, anchorRow = 0, anchorCol = 0;
};

struct State {
  std::vector<int> board;  // 100 colours by row * 10 + column
  std::vector<int> tray;   // 3 ids
  std::vector<Slot> slots;
  float boardX = 0, boardY = 0;
  int score = 0, best = 0, gold = 0, revive = 0, addUses = 0, delUses = 0, refreshUses = 0, propMode = 0;
  int guideStep = 0;
  bool guide = false, gameOver = false, pending = false, busy = false;
  int colour(int row, int column) const { return board[size_t(row * 10 + column)]; }
  int filled() const { return int(std::count_if(board.begin(), board.end(), [](int c) { return c != 0; })); }
};

// A board drawn top row (9) first, '#' filled (colour 3), '.' empty, as the 100 digits of
// blocks-save.
// A record file as the game keeps its files: length, payload, "over".
inline void WriteRecord(const std::string& path, const std::string& payload) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  const int32_t n = int32_t(payload.size());
  std::fwrite(&n, 4, 1, f);
  std::fwrite(payload.data(), 1, payload.size(), f);
  std::fwrite("over", 1, 4, f);
  std::fclose(f);
}
// The payload of a record file's bytes; "" (and a test failure) when it is not one.
inline std::string RecordPayload(const std::string& bytes) {
  int32_t n = -1;
  if (bytes.size() >= 8) std::memcpy(&n, bytes.data(), 4);
  if (n < 0 || bytes.size() < size_t(n) + 8 || bytes.compare(size_t(n) + 4, 4, "over") != 0) {
    ADD_FAILURE() << "not a record of " << bytes.size() << " bytes";
    return "";
  }
  return bytes.substr(4, size_t(n));
}

inline std::string Cells(const std::vector<std::string>& topToBottom) {
  std::string cells(100, '0');
  for (size_t k = 0; k < topToBottom.size() && k < 10; ++k)
    for (size_t c = 0; c < 10 && c < topToBottom[k].size(); ++c) {
      const char mark = topToBottom[k][c];
      if (mark != '.') cells[(9 - k) * 10 + c] = mark == '#' ? '3' : mark;
    }
  return cells;
}

class BlocksSession {
 public:
  explicit BlocksSession(const std::string& locale = "en_US", std::string dataDir = "", bool guideSeen = true)
      : app_({"--locale", locale, "--seed", "7", "--time", "1772445600"}, std::move(dataDir)) {
    Ok("frames 2");
    if (guideSeen) Ok("setkv stf_isGuide bool false");
  }

  tessera_test::DriverSession& app() { return app_; }
  rapidjson::Document Ok(const std::string& line) {
    rapidjson::Document d = app_.send(line);
    EXPECT_TRUE(d.IsObject() && d.HasMember("ok") && d["ok"].GetBool())
        << line << " -> " << tessera_test::DriverSession::toJson(d);
    return d;
  }

  // Writes the saved game and opens the game on it (the pieces take a moment to fly in).
  void OpenWith(int score, int best, const std::string& tray, const std::string& cells) {
    Ok("blocks-save " + std::to_string(score) + " " + std::to_string(best) + " " + tray + " " + cells);
    Open();
  }
  void Open() {
    Ok("blocks-open");
    Ok("wait 0.4");
  }

  State Get() {
    rapidjson::Document d = Ok("blocks-state");
    State s;
    if (!d.HasMember("state")) return s;
    const auto& v = d["state"];
    for (const auto& c : v["board"].GetArray()) s.board.push_back(c.GetInt());
    for (const auto& t : v["tray"].GetArray()) s.tray.push_back(t.GetInt());
    for (const auto& p : v["slots"].GetArray())
      s.slots.push_back({p["x"].GetFloat(), p["y"].GetFloat(), p["width"].GetFloat(), p["lift"].GetInt(),
                         p["anchorRow"].GetInt(), p["anchorCol"].GetInt()});
    s.boardX = v["boardX"].GetFloat();
    s.boardY = v["boardY"].GetFloat();
    s.score = v["score"].GetInt();
    s.best = v["best"].GetInt();
    s.gold = v["gold"].GetInt();
    s.revive = v["revive"].GetInt();
    s.addUses = v["addUses"].GetInt();
    s.delUses = v["delUses"].GetInt();
    s.refreshUses = v["refreshUses"].GetInt();
    s.propMode = v["propMode"].GetInt();
    s.guideStep = v["guideStep"].GetInt();
    s.guide = v["guide"].GetBool();
    s.gameOver = v["gameOver"].GetBool();
    s.pending = v["pending"].GetBool();
    s.busy = v["busy"].GetBool();
    return s;
  }

  // Drags the piece of tray slot (1..3) so that its first cell lands over board cell (row, column).
  void Drop(int slot, int row, int column) {
    const State s = Get();
    const Slot& p = s.slots[size_t(slot - 1)];
    const float band = float(slot - 1) * 240;
    const float startX = std::clamp(band + 20.f, p.x + 4, p.x + std::max(4.f, p.width - 4));
    const float startY = p.y + 6;
    const float grab = startX - p.x;
    const float nodeX = s.boardX + 2 + float((column - p.anchorCol) * kPitch);
    const float nodeY = s.boardY + 2 + float((row - p.anchorRow) * kPitch);
    char line[160];
    std::snprintf(line, sizeof line, "drag %.1f %.1f %.1f %.1f 6", startX, startY, nodeX + grab, nodeY - float(p.lift));
    Ok(line);
    Ok("wait 0.4");
  }

  void TapAt(float x, float y) { Ok("tap " + std::to_string(x) + " " + std::to_string(y)); }
  // The node of that name without children; a null value when absent.
  rapidjson::Document Find(const std::string& name) { return app_.findNode(name); }
  bool Exists(const std::string& name) { return Find(name).IsObject(); }
  // Taps the centre of the first node of that name; false when absent.
  bool TapNode(const std::string& name) {
    rapidjson::Document d = Find(name);
    if (!d.IsObject()) return false;
    const auto& box = d["box"];
    TapAt(box[0].GetFloat() + box[2].GetFloat() / 2, box[1].GetFloat() + box[3].GetFloat() / 2);
    Ok("wait 0.3");
    return true;
  }
  // Taps the centre of board cell (row, column), as a prop touch.
  void TapCell(int row, int column) {
    const State s = Get();
    TapAt(s.boardX + 2 + float(column * kPitch) + 31, s.boardY + 2 + float(row * kPitch) + 31);
  }
  bool Bright(const std::string& name) {
    rapidjson::Document d = Find(name);
    return d.IsObject() && d["bright"].GetBool() && d["enabled"].GetBool();
  }
  std::string Kv(const std::string& key) {
    rapidjson::Document d = Ok("kv " + key);
    return d.HasMember("value") ? tessera_test::DriverSession::toJson(d["value"]) : "null";
  }
  // The host calls since the last look, as JSON text.
  std::string HostCalls() { return tessera_test::DriverSession::toJson(Ok("host")["calls"]); }

  // A file of the writable directory as bytes, once every queued save is on file; "" when absent.
  std::string FileBytes(const std::string& name) {
    Ok("flush");
    std::ifstream in(app_.dataDir() + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  int finish() {
    app_.send("frames 1");
    return app_.finish();
  }

 private:
  tessera_test::DriverSession app_;
};

}  // namespace blockstest
