#pragma once
// A driver session on star link: opens passes and lists, reads the running pass
// ("starlink-state") and drags roads cell by cell the way a finger would.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "driver_session.h"

namespace startest {

struct Cell {
  int x = 0, y = 0;
  // Also lets whole roads be compared, since vectors of cells compare element by element in order.
  bool operator==(const Cell&) const = default;
};

struct Road {
  bool present = false, finished = false, hinted = false, right = false;
  std::vector<Cell> steps, solution;
};

struct State {
  int n = 0, linked = 0, colours = 0, hints = 0, gold = 0, guideStep = 0, elapsed = 0, pass = 0, level = 0;
  double coverage = 0;
  bool over = false, won = false, guide = false, clockRunning = false, hintRunning = false;
  std::vector<int> cells, solution;  // y * n + x
  std::vector<Road> roads;
  // Row by row: with n = 5, cell {2, 3} reads index 3 * 5 + 2 = 17. There is no bounds check, so
  // the caller keeps c inside the grid.
  int at(Cell c) const { return cells[c.y * n + c.x]; }
};

class StarSession : public tessera_test::DriverSession {
 public:
  // dataDir: the data directory of an earlier session to go on from (empty: a new one).
  explicit StarSession(std::vector<std::string> args = {}, std::string dataDir = "")
      : DriverSession(withDefaults(std::move(args)), std::move(dataDir)) {}

  // The node's visible flag is not looked at; a test that cares about it reads it from the find
  // answer.
  bool exists(const std::string& name) {
    rapidjson::Document d = send("find " + name);
    return d.IsObject() && d["found"].IsObject();
  }
  // A missing node and a node with empty text both give "", so check exists() first where the
  // difference matters.
  std::string text(const std::string& name) {
    rapidjson::Document d = send("find " + name);
    return d.IsObject() && d["found"].IsObject() ? d["found"]["text"].GetString() : "";
  }
  // Taps the middle of a node found by name; false when there is none.
  bool tapNode(const std::string& name) {
    rapidjson::Document d = send("find " + name);
    if (!d.IsObject() || !d["found"].IsObject()) return false;
    const auto& box = d["found"]["box"];
    // The box is x, y, width, height: 100, 200, 50, 30 is tapped at 125, 215.
    ok("tap " + num(box[0].GetFloat() + box[2].GetFloat() / 2) + " " + num(box[1].GetFloat() + box[3].GetFloat() / 2));
    ok("frames 2");
    return true;
  }
  void openPass(int level, int pass) {
    ok("starlink-pass " + std::to_string(level) + " " + std::to_string(pass));
    ok("frames 2");
  }

  State state() {
    rapidjson::Document d = send("starlink-state");
    State s;
    if (!d.IsObject() || !d["ok"].GetBool()) {
      // ASSERT macros need a void function, so the failure is recorded and the test runs on with
      // an empty State: n is 0 and there are no cells or roads to index.
      ADD_FAILURE() << "no state: " << toJson(d);
      return s;
    }
    s.n = d["n"].GetInt();
    s.level = d["level"].GetInt();
    s.pass = d["pass"].GetInt();
    s.linked = d["linked"].GetInt();
    s.colours = d["colours"].GetInt();
    s.hints = d["hints"].GetInt();
    s.gold = d["gold"].GetInt();
    s.guideStep = d["guideStep"].GetInt();
    s.elapsed = d["elapsed"].GetInt();
    s.coverage = d["coverage"].GetDouble();
    s.over = d["over"].GetBool();
    s.won = d["won"].GetBool();
    s.guide = d["guide"].GetBool();
    s.clockRunning = d["clockRunning"].GetBool();
    s.hintRunning = d["hintRunning"].GetBool();
    for (const auto& v : d["cells"].GetArray()) s.cells.push_back(v.GetInt());
    for (const auto& v : d["solution"].GetArray()) s.solution.push_back(v.GetInt());
    for (const auto& r : d["roads"].GetArray()) {
      Road road;
      road.present = r["present"].GetBool();
      road.finished = r["finished"].GetBool();
      road.hinted = r["hinted"].GetBool();
      road.right = r["right"].GetBool();
      for (const auto& c : r["steps"].GetArray()) road.steps.push_back({c[0].GetInt(), c[1].GetInt()});
      for (const auto& c : r["solutionSteps"].GetArray()) road.solution.push_back({c[0].GetInt(), c[1].GetInt()});
      s.roads.push_back(road);
    }
    return s;
  }

  // The screen point of a cell's centre in the running pass.
  std::pair<float, float> centre(Cell c) {
    rapidjson::Document d = ok("starlink-cell " + std::to_string(c.x) + " " + std::to_string(c.y));
    return {d["x"].GetFloat(), d["y"].GetFloat()};
  }
  void down(Cell c) { touch("down", c); }
  void move(Cell c) { touch("move", c); }
  void up(Cell c) { touch("up", c); }
  // A whole drag through every cell given, finger lifted on the last.
  void drawRoad(const std::vector<Cell>& cells) {
    // The list must not be empty. A single cell becomes a press and a lift on the same spot, with
    // no move between.
    down(cells.front());
    for (size_t i = 1; i < cells.size(); ++i) move(cells[i]);
    up(cells.back());
  }

  // The fraction is cut off, not rounded: 160.8 is sent as 160.
  static std::string num(float v) { return std::to_string(static_cast<int>(v)); }

 private:
  void touch(const char* phase, Cell c) {
    const auto [x, y] = centre(c);
    ok(std::string(phase) + " " + num(x) + " " + num(y));
  }
  static std::vector<std::string> withDefaults(std::vector<std::string> args) {
    std::vector<std::string> out = {"--locale", "en_US", "--seed", "7"};
    // The caller's arguments come after the defaults, so an option given again stands later in the
    // list.
    out.insert(out.end(), args.begin(), args.end());
    return out;
  }
};

}  // namespace startest
