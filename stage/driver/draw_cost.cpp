/*
 * Times three cases on the running scene: a whole redraw, a call with no change made, and a redraw
 * after one node's opacity moves by a step. The whole redraws come first, so the painted bounds
 * used to pick a node are fresh. The chosen node gets its opacity back before the answer is built.
 */
#include "stage/driver/draw_cost.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

#include "stage/director.h"
#include "util/pub_string.h"

namespace stage {

namespace {

// The smallest node on screen that drew something of a reasonable size (a digit, a label, an
// icon): the kind of change an idle screen makes.
Node* smallestShown(Node* n, Node* best = nullptr) {
  // A hidden node ends the search of its whole subtree. On equal areas the node met first stays.
  if (!n || !n->isVisible()) return best;
  const int64_t area = n->paintedBounds().area();
  if (area >= 16 * 16 && (!best || area < best->paintedBounds().area())) best = n;
  for (Node* c : n->children()) best = smallestShown(c, best);
  return best;
}

// Median wall time of one call, in milliseconds. This measures the engine's own speed, so it
// reads the machine's clock, not the app's.
double medianMillis(int runs, const std::function<void()>& fn) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    fn();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  // Only the middle element has to be in place, so no full sort is needed. With an even count this
  // is the upper of the two middle values; runs must be at least 1.
  std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
  return ms[ms.size() / 2];
}

}  // namespace

DriverReply drawCostCommand(const std::vector<std::string>& args, const std::string&) {
  int runs = 100;
  if (args.size() > 2 || (!args.empty() && (PUB_atoi(args[0].c_str(), runs) != 0 || runs < 1 || runs > 100000)))
    return DriverReply::failure("usage: drawcost [RUNS [NAME]]");
  Director& d = Director::instance();
  Scene* scene = d.runningScene();
  if (!scene) return DriverReply::failure("no running scene");
  // Pending damage is drawn first, outside the timings.
  d.drawIfNeeded();
  const double whole = medianMillis(runs, [&] { d.draw(d.canvas()); });
  const double idle = medianMillis(runs, [&] { d.drawIfNeeded(); });
  Node* node = args.size() == 2 ? scene->descendantByName(args[1]) : smallestShown(scene);
  if (args.size() == 2 && (!node || !node->isVisibleInTree())) return DriverReply::failure("no node shown of that name");
  double small = 0;
  if (node) {
    const uint8_t opacity = node->opacity();
    // Differs from the current opacity by one step without wrapping: 255 pairs with 254, and 0
    // with 1.
    const uint8_t other = opacity > 0 ? uint8_t(opacity - 1) : uint8_t(1);
    int i = 0;
    small = medianMillis(runs, [&] {
      // Even runs set the other value and odd runs the original, so each run makes a real change
      // to draw.
      node->setOpacity(i++ % 2 ? opacity : other);
      d.drawIfNeeded();
    });
    node->setOpacity(opacity);
    d.drawIfNeeded();
  }
  NodeDescription what;
  if (node) node->describe(what);
  std::string label = what.kind + (node && !node->name().empty() ? " " + node->name() : "");
  std::string quoted;
  // Quotes and backslashes are escaped and control characters dropped, so the label fits in a JSON
  // string.
  for (char ch : label)
    if (ch == '"' || ch == '\\') quoted += '\\', quoted += ch;
    else if (static_cast<unsigned char>(ch) >= 0x20) quoted += ch;
  char numbers[160];
  snprintf(numbers, sizeof numbers, "\"whole_ms\":%.4f,\"small_ms\":%.4f,\"idle_ms\":%.4f,\"area\":%lld", whole, small,
           idle, node ? (long long)node->paintedBounds().area() : 0LL);
  return DriverReply::success(std::string("{") + numbers + ",\"node\":\"" + quoted + "\"}");
}

}  // namespace stage
