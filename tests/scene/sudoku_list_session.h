#pragma once
// The Sudoku level list and its dialogs through build/tessera's driver: reaching the list from
// the start menu, looking nodes up with their children, tapping them, and reading or preparing
// the game's data file "ShuduCfg.dat".
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "sudoku_game_session.h"

namespace sudokulist {

using sudokutest::SessionSetup;
using sudokutest::SudokuSession;

// Pictures of the size chooser's board buttons, by mode.
inline const char* ChooserPicture(int mode) {
  static const char* const pictures[] = {"StartScene/SiGong.png", "StartScene/LiuGong.png",
                                         "StartScene/JiuGong.png", "StartScene/XGong.png",
                                         "StartScene/PGong.png"};
  return pictures[mode];
}

// The first node of that name in the running scene, with its children; null when absent.
inline rapidjson::Document TreeNode(SudokuSession& s, const std::string& name) {
  rapidjson::Document tree = s.Ok("tree");
  rapidjson::Document out;
  if (!tree.HasMember("tree")) return out;
  std::vector<const rapidjson::Value*> todo = {&tree["tree"]};
  while (!todo.empty()) {
    const rapidjson::Value* node = todo.front();
    todo.erase(todo.begin());
    if (name == (*node)["name"].GetString()) {
      out.CopyFrom(*node, out.GetAllocator());
      return out;
    }
    for (const auto& child : (*node)["children"].GetArray()) todo.push_back(&child);
  }
  return out;
}

// The child of a node (from TreeNode) of that name, or null.
inline const rapidjson::Value* ChildNamed(const rapidjson::Value& node, const std::string& name) {
  if (!node.IsObject()) return nullptr;
  for (const auto& child : node["children"].GetArray())
    if (name == child["name"].GetString()) return &child;
  return nullptr;
}

struct Point {
  float x = 0, y = 0;
};
inline Point Centre(const rapidjson::Value& node) {
  const auto& box = node["box"];
  return {box[0].GetFloat() + box[2].GetFloat() / 2, box[1].GetFloat() + box[3].GetFloat() / 2};
}

// Taps the centre of the first node of that name; fails the test when it is absent.
inline void Tap(SudokuSession& s, const std::string& name) {
  rapidjson::Document node = s.Find(name);
  ASSERT_TRUE(node.IsObject()) << "no node " << name;
  const Point c = Centre(node);
  s.TapAt(c.x, c.y);
}

// From the start menu: the Sudoku button, the board of the mode in the size chooser, and the fade
// into the level list.
inline void OpenListFromMenu(SudokuSession& s, int mode) {
  ASSERT_TRUE(s.TapPicture("MoreGameStartScene/Sudoku.png"));
  s.Ok("wait 0.6");
  ASSERT_TRUE(s.TapPicture(ChooserPicture(mode)));
  s.Ok("wait 2");
  ASSERT_TRUE(s.Exists("SelectHurdleLayer")) << "the level list did not open";
}

// The JSON object kept in "ShuduCfg.dat"; an empty object when the file holds none.
inline rapidjson::Document Config(SudokuSession& s) {
  rapidjson::Document d;
  d.SetObject();
  std::optional<std::string> bytes = s.File("ShuduCfg.dat");
  if (!bytes) return d;
  std::optional<std::string> payload = sudokutest::RecordPayload(*bytes);
  if (!payload) return d;
  rapidjson::Document parsed;
  parsed.Parse(payload->c_str());
  if (parsed.IsObject()) d.CopyFrom(parsed, d.GetAllocator());
  return d;
}
inline int ConfigInt(SudokuSession& s, const std::string& key, int def) {
  rapidjson::Document d = Config(s);
  return d.HasMember(key.c_str()) && d[key.c_str()].IsInt() ? d[key.c_str()].GetInt() : def;
}

// A record file as the game writes it: length, payload, end mark.
inline void WriteRecordFile(const std::string& path, const std::string& payload) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  const int32_t length = int32_t(payload.size());
  out.write(reinterpret_cast<const char*>(&length), 4);
  out.write(payload.data(), std::streamsize(payload.size()));
  out.write("over", 4);
}

inline void WriteTextFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A fresh data directory that the test fills before the app starts; removed at the end.
class DataDir {
 public:
  DataDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tessera-list-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back(0);
    if (mkdtemp(buf.data())) path_ = buf.data();
  }
  ~DataDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace sudokulist
