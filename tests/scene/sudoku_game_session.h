#pragma once
// A Sudoku board played through build/tessera's headless driver: opening boards, reading the
// cells from the tree dump, tapping cells and buttons, and the level files of the resources, so a
// test can solve a board the way a player would.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "driver_session.h"

namespace sudokutest {

// What the tree dump says of a cell ("kind=player digits=3,5 show=notes error=0 flag=1 ...").
struct CellView {
  bool found = false;
  std::string kind;
  std::vector<int> digits;
  bool notes = false;
  bool error = false;
  bool flag = false;
  int highlight = 0;
  std::string picture;
  float x = 0, y = 0;  // centre of the cell on screen
};

// One cell of a level or answer file.
struct FileCell {
  int x, y, region, value;
};

inline std::string ResourcesDir() { return std::string(TESSERA_BINARY_DIR) + "/resources"; }

// The text of a level or answer file of the resources, e.g. "json_g9/a9_0_1.json".
inline std::string ReadLevelText(const std::string& relPath) {
  std::ifstream in(ResourcesDir() + "/shudu_v4/pub/" + relPath);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The cells of a level or answer file of the resources, e.g. "json_g9/a9_0_1.json".
inline std::vector<FileCell> ReadLevelFile(const std::string& relPath) {
  std::ifstream in(ResourcesDir() + "/shudu_v4/pub/" + relPath);
  std::stringstream text;
  text << in.rdbuf();
  rapidjson::Document doc;
  doc.Parse(text.str().c_str());
  std::vector<FileCell> out;
  if (!doc.IsArray()) return out;
  for (const auto& row : doc.GetArray()) {
    if (!row.IsArray()) continue;
    for (const auto& s : row.GetArray()) {
      FileCell c{};
      if (s.IsString() && sscanf(s.GetString(), "%d:%d:%d:%d", &c.x, &c.y, &c.region, &c.value) == 4)
        out.push_back(c);
    }
  }
  return out;
}

inline std::string LevelDir(int mode) {
  static const char* const dirs[] = {"json_g4", "json_g6", "json_g9", "json_g9_x", "json_g9_p"};
  return dirs[mode];
}
// Test names of the boards, for parameterised tests.
inline std::string BoardName(const ::testing::TestParamInfo<int>& info) {
  static const char* const names[] = {"Board4", "Board6", "Board9", "BoardX", "BoardP"};
  return names[info.param];
}
inline int SizeOf(int mode) { return mode == 0 ? 4 : mode == 1 ? 6 : 9; }

// answer[x][y] of a numbered level.
inline std::vector<std::vector<int>> LevelAnswer(int mode, int difficulty, int level) {
  const int n = SizeOf(mode);
  std::vector<std::vector<int>> grid(n, std::vector<int>(n, 0));
  const std::string path = LevelDir(mode) + "/a" + std::to_string(n) + "_" +
                           std::to_string(difficulty) + "_" + std::to_string(level) + ".json";
  for (const FileCell& c : ReadLevelFile(path))
    if (c.x >= 0 && c.x < n && c.y >= 0 && c.y < n) grid[c.x][c.y] = c.value;
  return grid;
}

inline std::string Base64Decode(const std::string& in) {
  static const std::string abc =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  int val = 0, bits = -8;
  for (char ch : in) {
    const size_t pos = abc.find(ch);
    if (pos == std::string::npos) continue;
    val = (val << 6) + int(pos);
    bits += 6;
    if (bits >= 0) {
      out.push_back(char((val >> bits) & 0xFF));
      bits -= 8;
    }
  }
  return out;
}

// The payload of a record file (length, optional marker, payload, "over"); nothing when damaged.
inline std::optional<std::string> RecordPayload(const std::string& bytes) {
  if (bytes.size() < 8) return std::nullopt;
  int32_t length = 0;
  memcpy(&length, bytes.data(), 4);
  size_t start = 4;
  if (bytes.size() >= 12 && bytes.compare(4, 8, std::string("encrypt\0", 8)) == 0) start = 12;
  if (length < 0 || start + size_t(length) + 4 > bytes.size()) return std::nullopt;
  if (bytes.compare(start + size_t(length), 4, "over") != 0) return std::nullopt;
  return bytes.substr(start, size_t(length));
}

struct SessionSetup {
  std::string locale = "en_US";
  bool guidesSeen = true;  // skip the first-visit guides
  bool tipsSeen = true;    // skip the first-use explanations of the tools
  std::vector<std::string> storeLines;  // "KEY TYPE VALUE" for setkv
  std::vector<std::string> extraArgs;
};

class SudokuSession {
 public:
  explicit SudokuSession(const SessionSetup& setup = {}, std::string dataDir = "")
      : app_(Args(setup), std::move(dataDir)) {
    Ok("frames 2");
    if (setup.guidesSeen)
      for (const char* m : {"4", "6", "9", "x", "p"}) Ok(std::string("setkv sodu_guide_") + m + " bool true");
    if (setup.tipsSeen)
      for (int tip = 0; tip <= 4; ++tip) Ok("setkv Shudu_Tip_" + std::to_string(tip) + " int 1");
    for (const auto& line : setup.storeLines) Ok("setkv " + line);
  }

  tessera_test::DriverSession& app() { return app_; }

  rapidjson::Document Send(const std::string& line) { return app_.send(line); }
  // Sends a command that must succeed.
  rapidjson::Document Ok(const std::string& line) {
    rapidjson::Document d = app_.send(line);
    EXPECT_TRUE(d.IsObject() && d.HasMember("ok") && d["ok"].GetBool())
        << line << " -> " << tessera_test::DriverSession::toJson(d);
    return d;
  }

  void OpenLevel(int mode, int difficulty, int level) {
    mode_ = mode;
    Ok("sudoku-level " + std::to_string(mode) + " " + std::to_string(difficulty) + " " +
       std::to_string(level));
    Ok("frames 3");
  }
  void OpenRandom(int mode) {
    mode_ = mode;
    Ok("sudoku-random " + std::to_string(mode));
    Ok("frames 3");
  }
  int n() const { return SizeOf(mode_); }
  int mode() const { return mode_; }

  // The node of that name without children; a null value when absent.
  rapidjson::Document Find(const std::string& name) { return app_.findNode(name); }
  bool Exists(const std::string& name) { return Find(name).IsObject(); }
  bool Visible(const std::string& name) {
    rapidjson::Document d = Find(name);
    return d.IsObject() && d["visible"].GetBool();
  }
  std::string Text(const std::string& name) {
    rapidjson::Document d = Find(name);
    return d.IsObject() ? d["text"].GetString() : "";
  }
  std::string Picture(const std::string& name) {
    rapidjson::Document d = Find(name);
    return d.IsObject() ? d["picture"].GetString() : "";
  }

  CellView Cell(int x, int y) {
    CellView v;
    rapidjson::Document d = Find("cell_" + std::to_string(x) + "_" + std::to_string(y));
    if (!d.IsObject()) return v;
    v.found = true;
    v.picture = d["picture"].GetString();
    const auto& box = d["box"];
    v.x = box[0].GetFloat() + box[2].GetFloat() / 2;
    v.y = box[1].GetFloat() + box[3].GetFloat() / 2;
    std::map<std::string, std::string> fields;
    std::istringstream words(d["text"].GetString());
    for (std::string w; words >> w;) {
      const size_t eq = w.find('=');
      if (eq != std::string::npos) fields[w.substr(0, eq)] = w.substr(eq + 1);
    }
    v.kind = fields["kind"];
    std::istringstream digits(fields["digits"]);
    for (std::string part; std::getline(digits, part, ',');)
      if (!part.empty()) v.digits.push_back(std::stoi(part));
    v.notes = fields["show"] == "notes";
    v.error = fields["error"] == "1";
    v.flag = fields["flag"] == "1";
    v.highlight = fields["highlight"].empty() ? 0 : std::stoi(fields["highlight"]);
    return v;
  }

  void TapAt(float x, float y) { Ok("tap " + std::to_string(x) + " " + std::to_string(y)); }
  void TapCell(int x, int y) {
    CellView c = Cell(x, y);
    ASSERT_TRUE(c.found) << "cell " << x << "," << y;
    TapAt(c.x, c.y);
  }
  bool TapButton(int tag) {
    rapidjson::Document d = Find("btn_" + std::to_string(tag));
    if (!d.IsObject()) return false;
    const auto& box = d["box"];
    TapAt(box[0].GetFloat() + box[2].GetFloat() / 2, box[1].GetFloat() + box[3].GetFloat() / 2);
    return true;
  }
  // Taps the centre of the first node of that name; false when absent.
  bool TapNodeCentre(const std::string& name) {
    rapidjson::Document d = Find(name);
    if (!d.IsObject()) return false;
    const auto& box = d["box"];
    TapAt(box[0].GetFloat() + box[2].GetFloat() / 2, box[1].GetFloat() + box[3].GetFloat() / 2);
    return true;
  }
  void Key(const std::string& name) { Ok("key " + name); }
  // The way a player leaves a game for the level list: the back key pauses, the pause dialog's
  // level-list button leaves.
  void LeaveForList() {
    Ok("back");
    Ok("frames 30");
    EXPECT_TRUE(Visible("PauseLayer")) << "the back key pauses";
    EXPECT_TRUE(TapNodeCentre("SelectHurdle"));
    Ok("wait 2");
  }

  // Every node of the running scene that shows the picture, in tree order (without children).
  std::vector<rapidjson::Document> WithPicture(const std::string& picture) {
    rapidjson::Document tree = Ok("tree");
    std::vector<rapidjson::Document> out;
    if (tree.HasMember("tree")) Collect(tree["tree"], picture, out);
    return out;
  }
  // Taps the centre of the first visible node showing the picture; false when there is none.
  bool TapPicture(const std::string& picture) {
    for (auto& n : WithPicture(picture)) {
      if (!n["visible"].GetBool()) continue;
      const auto& box = n["box"];
      TapAt(box[0].GetFloat() + box[2].GetFloat() / 2, box[1].GetFloat() + box[3].GetFloat() / 2);
      return true;
    }
    return false;
  }

  // The key-value store's value as JSON text ("null" when absent).
  std::string Kv(const std::string& key) {
    rapidjson::Document d = Ok("kv " + key);
    return d.HasMember("value") ? tessera_test::DriverSession::toJson(d["value"]) : "null";
  }
  int KvInt(const std::string& key, int def) {
    rapidjson::Document d = Ok("kv " + key);
    return d.HasMember("value") && d["value"].IsInt() ? d["value"].GetInt() : def;
  }
  // A file of the writable directory, once every queued save is on file; nothing when absent.
  std::optional<std::string> File(const std::string& name) {
    Ok("flush");
    rapidjson::Document d = app_.send("file " + name);
    if (!d.IsObject() || !d["ok"].GetBool()) return std::nullopt;
    return Base64Decode(d["base64"].GetString());
  }

  // The digits of the player cells in the answer of a numbered level, entered through the digit
  // buttons (in digit mode), cell by cell; skips cells already right.
  void SolveWith(const std::vector<std::vector<int>>& answer, int leaveOut = 0) {
    std::vector<std::pair<int, int>> todo;
    for (int x = 0; x < n(); ++x)
      for (int y = 0; y < n(); ++y) {
        CellView c = Cell(x, y);
        if (c.kind == "given") continue;
        if (c.digits.size() == 1 && !c.notes && c.digits[0] == answer[x][y]) continue;
        todo.emplace_back(x, y);
      }
    for (size_t i = 0; i + size_t(leaveOut) < todo.size(); ++i) {
      TapCell(todo[i].first, todo[i].second);
      TapButton(answer[todo[i].first][todo[i].second]);
    }
  }

  // Ends the app. One frame first: what the last command made is released at the end of a frame,
  // and the leak checker of sanitizer builds looks at what is left when the app ends.
  int finish() {
    app_.send("frames 1");
    return app_.finish();
  }

 private:
  static void Collect(const rapidjson::Value& node, const std::string& picture,
                      std::vector<rapidjson::Document>& out) {
    if (!node["visible"].GetBool()) return;  // hidden subtrees are not on screen
    if (picture == node["picture"].GetString()) {
      rapidjson::Document copy;
      copy.CopyFrom(node, copy.GetAllocator());
      copy.RemoveMember("children");
      out.push_back(std::move(copy));
    }
    if (node.HasMember("children"))
      for (const auto& child : node["children"].GetArray()) Collect(child, picture, out);
  }
  static std::vector<std::string> Args(const SessionSetup& s) {
    std::vector<std::string> a = {"--locale", s.locale, "--seed", "7", "--time", "1772445600"};
    a.insert(a.end(), s.extraArgs.begin(), s.extraArgs.end());
    return a;
  }

  tessera_test::DriverSession app_;
  int mode_ = 2;
};

}  // namespace sudokutest
