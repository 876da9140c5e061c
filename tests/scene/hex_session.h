#pragma once
// A driver session on the hex tangram: opens passes and lists, reads the running pass's state
// ("hex-state") and drags parts where a test wants them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "driver_session.h"

namespace hextest {

struct Pt {
  float x = 0, y = 0;
};

struct Part {
  int id = 0;
  bool placed = false, hinted = false;
  std::vector<Pt> tray, solution;
  Pt dragFrom, dragTo;  // lays the part on its solution cells
};

struct State {
  Pt boardOrigin, trayOrigin;
  std::vector<std::vector<int>> board, solution;  // [column][row]
  int held = -1, hintPart = 0, guideStep = 0, elapsed = 0, visibleHints = 0;
  bool guide = false, gameOver = false, clockRunning = false;
  std::vector<Part> parts;
  const Part& part(int id) const {
    for (const Part& p : parts)
      if (p.id == id) return p;
    static const Part none;
    return none;
  }
  int emptyCells() const {
    int n = 0;
    for (const auto& column : board)
      for (int v : column) n += v == 1;
    return n;
  }
};

class HexSession : public tessera_test::DriverSession {
 public:
  explicit HexSession(std::vector<std::string> args = {}) : DriverSession(withDefaults(std::move(args))) {}



  // Opens a pass (numbers from 1) and lets its first frames run.
  void openPass(int level, int pass) {
    ok("hex-pass " + std::to_string(level) + " " + std::to_string(pass));
    ok("frames 2");
  }

  State state() {
    rapidjson::Document d = send("hex-state");
    State s;
    if (!d.IsObject() || !d["ok"].GetBool()) {
      ADD_FAILURE() << "no state: " << toJson(d);
      return s;
    }
    auto pt = [](const rapidjson::Value& v) { return Pt{v[0].GetFloat(), v[1].GetFloat()}; };
    s.boardOrigin = pt(d["boardOrigin"]);
    s.trayOrigin = pt(d["trayOrigin"]);
    for (const char* name : {"board", "solution"}) {
      auto& grid = std::string(name) == "board" ? s.board : s.solution;
      for (const auto& column : d[name].GetArray()) {
        grid.emplace_back();
        for (const auto& v : column.GetArray()) grid.back().push_back(v.GetInt());
      }
    }
    s.held = d["held"].GetInt();
    s.hintPart = d["hintPart"].GetInt();
    s.guide = d["guide"].GetBool();
    s.guideStep = d["guideStep"].GetInt();
    s.gameOver = d["gameOver"].GetBool();
    s.elapsed = d["elapsed"].GetInt();
    s.clockRunning = d["clockRunning"].GetBool();
    s.visibleHints = d["visibleHints"].GetInt();
    for (const auto& p : d["parts"].GetArray()) {
      Part part;
      part.id = p["id"].GetInt();
      part.placed = p["placed"].GetBool();
      part.hinted = p["hinted"].GetBool();
      for (const auto& v : p["tray"].GetArray()) part.tray.push_back(pt(v));
      for (const auto& v : p["solution"].GetArray()) part.solution.push_back(pt(v));
      if (p["drag"].IsArray()) {
        const auto& g = p["drag"];
        part.dragFrom = {g[0].GetFloat(), g[1].GetFloat()};
        part.dragTo = {g[2].GetFloat(), g[3].GetFloat()};
      }
      s.parts.push_back(part);
    }
    return s;
  }

  void drag(Pt from, Pt to) {
    ok("drag " + num(from.x) + " " + num(from.y) + " " + num(to.x) + " " + num(to.y) + " 12");
    ok("frames 1");
  }
  // Lays a part on its own solution cells.
  void solve(const Part& p) { drag(p.dragFrom, p.dragTo); }
  // Drags a part so that its first cell's image ends over the board point target.
  void dropFirstCellAt(const Part& p, Pt target) {
    const Pt lifted{p.solution[0].x - (p.dragTo.x - p.dragFrom.x), p.solution[0].y - (p.dragTo.y - p.dragFrom.y)};
    drag(p.dragFrom, {p.dragFrom.x + target.x - lifted.x, p.dragFrom.y + target.y - lifted.y});
  }

  // The centre of a node found by name; false when there is none.
  bool centreOf(const std::string& name, Pt& out) {
    rapidjson::Document d = send("find " + name);
    if (!d.IsObject() || !d["found"].IsObject()) return false;
    const auto& box = d["found"]["box"];
    out = {box[0].GetFloat() + box[2].GetFloat() / 2, box[1].GetFloat() + box[3].GetFloat() / 2};
    return true;
  }
  // The centre of the first node (depth first) that shows picture.
  bool centreOfPicture(const std::string& picture, Pt& out) {
    rapidjson::Document d = ok("tree");
    return findPicture(d["tree"], picture, out);
  }
  bool exists(const std::string& name) {
    rapidjson::Document d = send("find " + name);
    return d.IsObject() && d["found"].IsObject();
  }
  bool tapNode(const std::string& name) {
    Pt c;
    if (!centreOf(name, c)) return false;
    ok("tap " + num(c.x) + " " + num(c.y));
    ok("frames 2");
    return true;
  }
  void tap(float x, float y) {
    ok("tap " + num(x) + " " + num(y));
    ok("frames 2");
  }

  // How often the host was asked for method since the last call of this.
  int hostCalls(const std::string& method) {
    const std::string calls = toJson(ok("host")["calls"]);
    int n = 0;
    for (size_t at = 0; (at = calls.find("\"" + method + "\"", at)) != std::string::npos; ++at) ++n;
    return n;
  }

  static std::string num(float v) { return std::to_string(v); }

  // Every node of the running scene, depth first, as the tree describes it.
  struct Node {
    std::string name, picture;
    float x = 0, y = 0;
    float box[4] = {0, 0, 0, 0};
    bool visible = false;  // the node and every parent visible
    int opacity = 0;
  };
  std::vector<Node> nodes() {
    std::vector<Node> out;
    rapidjson::Document d = ok("tree");
    flatten(d["tree"], true, out);
    return out;
  }
  // The node named name whose box is the bounding box of the named nodes, false when none.
  static bool boxOf(const std::vector<Node>& all, const std::string& name, Node& out) {
    for (const Node& n : all)
      if (n.name == name) return out = n, true;
    return false;
  }

 private:
  static void flatten(const rapidjson::Value& v, bool parentVisible, std::vector<Node>& out) {
    Node n;
    n.name = v["name"].GetString();
    n.picture = v.HasMember("picture") ? v["picture"].GetString() : "";
    n.x = v["x"].GetFloat(), n.y = v["y"].GetFloat();
    for (int i = 0; i < 4; ++i) n.box[i] = v["box"][i].GetFloat();
    n.visible = parentVisible && v["visible"].GetBool();
    n.opacity = v["opacity"].GetInt();
    out.push_back(n);
    if (v.HasMember("children"))
      for (const auto& child : v["children"].GetArray()) flatten(child, n.visible, out);
  }
  static bool findPicture(const rapidjson::Value& node, const std::string& picture, Pt& out) {
    if (node.HasMember("picture") && picture == node["picture"].GetString() && node["visible"].GetBool()) {
      const auto& box = node["box"];
      out = {box[0].GetFloat() + box[2].GetFloat() / 2, box[1].GetFloat() + box[3].GetFloat() / 2};
      return true;
    }
    if (node.HasMember("children"))
      for (const auto& child : node["children"].GetArray())
        if (findPicture(child, picture, out)) return true;
    return false;
  }
  static std::vector<std::string> withDefaults(std::vector<std::string> args) {
    std::vector<std::string> out = {"--locale", "en_US", "--seed", "7"};
    out.insert(out.end(), args.begin(), args.end());
    return out;
  }
};

// Key tags of the game screen and where they sit.
inline constexpr float kKeysY = 1190;
inline constexpr float kReturnX = 60, kResetX = 570, kHintX = 660;

}  // namespace hextest
