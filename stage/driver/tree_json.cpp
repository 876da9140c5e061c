/*
 * Renders a node and, on request, its subtree as one compact JSON text, and searches a tree by
 * name. nodeJson owns the buffer and the writer; write fills them and calls itself for the
 * children, with number rounding the coordinates on the way. The nodes are only read, never
 * changed.
 */
#include "stage/driver/tree_json.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>

#include "stage/node.h"

namespace stage {

namespace {
using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// Two decimals are plenty for design units and keep 359.99998 from reaching a test.
void number(JsonWriter& w, float v) {
  double r = std::round(double(v) * 100.0) / 100.0;
  if (r == 0) r = 0;  // no "-0"
  // A whole value goes out without a fraction: 359.99998 is rounded to 360 and printed as 360, not
  // 360.0. The 1e15 bound keeps the cast within the range of int64_t.
  if (r == std::floor(r) && std::fabs(r) < 1e15)
    w.Int64(int64_t(r));
  else
    w.Double(r);
}

void write(JsonWriter& w, const Node* n, bool withChildren) {
  NodeDescription d;
  n->describe(d);
  w.StartObject();
  w.Key("kind");
  w.String(d.kind.c_str(), rapidjson::SizeType(d.kind.size()));
  w.Key("name");
  w.String(n->name().c_str(), rapidjson::SizeType(n->name().size()));
  w.Key("tag");
  w.Int(n->tag());
  // Position and box are in world space, so a reader need not add up the parents' offsets.
  Vec2 p = n->worldPosition();
  w.Key("x");
  number(w, p.x);
  w.Key("y");
  number(w, p.y);
  Rect b = n->worldBoundingBox();
  w.Key("box");
  w.StartArray();
  number(w, b.minX());
  number(w, b.minY());
  number(w, b.size.width);
  number(w, b.size.height);
  w.EndArray();
  w.Key("visible");
  w.Bool(n->isVisible());
  w.Key("opacity");
  w.Int(n->opacity());
  w.Key("z");
  w.Int(n->z());
  w.Key("picture");
  w.String(d.picture.c_str(), rapidjson::SizeType(d.picture.size()));
  w.Key("text");
  w.String(d.text.c_str(), rapidjson::SizeType(d.text.size()));
  w.Key("enabled");
  w.Bool(d.enabled);
  w.Key("bright");
  w.Bool(d.bright);
  // Without children the key is absent; a leaf written with them has an empty array.
  if (withChildren) {
    w.Key("children");
    w.StartArray();
    for (const Node* c : n->children()) write(w, c, true);
    w.EndArray();
  }
  w.EndObject();
}

const Node* findIn(const Node* n, const std::string& name) {
  if (n->name() == name) return n;
  for (const Node* c : n->children())
    if (const Node* f = findIn(c, name)) return f;
  return nullptr;
}
}  // namespace

std::string nodeJson(const Node* node, bool withChildren) {
  rapidjson::StringBuffer buf;
  JsonWriter w(buf);
  // A null node still gives valid JSON, the text null.
  if (!node)
    w.Null();
  else
    write(w, node, withChildren);
  return std::string(buf.GetString(), buf.GetSize());
}

const Node* findNodeByName(const Node* root, const std::string& name) {
  return root ? findIn(root, name) : nullptr;
}

}  // namespace stage
