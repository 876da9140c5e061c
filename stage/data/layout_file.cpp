/*
 * Turns the JSON text of a layout into a tree of plain structs and finds widgets in it by name.
 * loadLayoutFile reads the file and hands the text to parseLayout, which checks the size, parses
 * it, reads the design size and passes the root object to Reader. Reader goes depth-first, calling
 * itself for each child and filling a LayoutWidget that the parent has already allocated. The
 * field readers and Reader share one error string, and a failure unwinds through false returns
 * until parseLayout empties the result and logs the reason.
 */
#include "stage/data/layout_file.h"

#include <algorithm>
#include <cstring>

#include "stage/data/file_utils.h"
#include "stage/data/json_fields.h"
#include "util/log.h"

namespace stage {

namespace {

const char* kTag = "Layout";

struct KnownType {
  const char* name;
  bool container;  // anchors default to the lower-left corner
};

// Names a file may use for a type. "Label" isn't here because Reader renames it to "Text" before
// the lookup.
const KnownType kTypes[] = {
    {"Node", true},       {"Panel", true},    {"Button", false},    {"CheckBox", false},
    {"ImageView", false}, {"Text", false},    {"DigitText", false}, {"PageView", true},
    {"ScrollView", true},
};

// The match is exact, including case. The result points into the static table, so it stays valid.
const KnownType* lookupType(const std::string& name) {
  for (const KnownType& t : kTypes) {
    if (name == t.name) return &t;
  }
  return nullptr;
}

// start and end are the words for this axis, so one function serves both: with "top" and "bottom",
// the value "bottom" gives LayoutAlign::End. An absent key leaves out as it was.
bool readAlign(jsonfields::Fields& f, const char* key, LayoutAlign& out, const char* start,
               const char* end) {
  std::string s;
  if (!f.string(key, s, 16) || !f.has(key)) return f.ok();
  if (s == start) out = LayoutAlign::Start;
  else if (s == "center") out = LayoutAlign::Center;
  else if (s == end) out = LayoutAlign::End;
  else return f.fail(std::string("\"") + key + "\" must be \"" + start + "\", \"center\" or \"" + end + "\"");
  return true;
}

// Reads one tree; the widget count runs over the whole of it, so each layout needs a new Reader.
class Reader {
 public:
  explicit Reader(std::string& error) : error_(error) {}

  bool widget(const rapidjson::Value& v, LayoutWidget& w, int depth, const std::string& path) {
    // The root is depth 0, so 49 levels pass when the limit is 48. Checking before anything else
    // also bounds the recursion.
    if (depth > kLayoutMaxDepth) {
      return fail(path + ": widgets nested deeper than " + std::to_string(kLayoutMaxDepth));
    }
    if (++count_ > kLayoutMaxWidgets) {
      return fail("more than " + std::to_string(kLayoutMaxWidgets) + " widgets");
    }
    if (!v.IsObject()) return fail(path + ": a widget must be a JSON object");

    // Errors name the widget when it has a name and otherwise give its position, such as: widget
    // "menu" > child 2.
    std::string where = path;
    auto nameIt = v.FindMember("name");
    if (nameIt != v.MemberEnd() && nameIt->value.IsString()) {
      where = "widget \"" + std::string(nameIt->value.GetString(), nameIt->value.GetStringLength()) + "\"";
    }
    jsonfields::Fields f(v, where, error_);

    if (!f.has("type")) return f.fail("\"type\" is missing");
    f.string("type", w.type, 32);
    if (w.type == "Label") w.type = "Text";
    const KnownType* type = f.ok() ? lookupType(w.type) : nullptr;
    if (f.ok() && !type) return f.fail("unknown widget type \"" + w.type + "\"");
    if (!f.ok()) return false;
    // Set before "anchor" is read below, so a value from the file still wins. Other types keep
    // 0.5.
    if (type->container) w.anchorX = w.anchorY = 0;

    f.string("name", w.name, 256);
    f.integer("tag", w.tag);
    f.pair("position", w.x, w.y);
    if (f.has("percentPosition")) {
      w.hasPercentPosition = true;
      f.pair("percentPosition", w.px, w.py, false, -100, 100);
    }
    if (f.has("size")) {
      w.hasSize = true;
      f.pair("size", w.width, w.height, false, 0, 1e6f);
    }
    f.pair("anchor", w.anchorX, w.anchorY, false, -10, 10);
    f.pair("scale", w.scaleX, w.scaleY, true, -1000, 1000);
    f.number("rotation", w.rotation);
    f.integer("z", w.z, -1000000, 1000000);
    f.boolean("visible", w.visible);
    // Read as an int so the 0 to 255 range is applied before the value is narrowed to a byte.
    int opacity = 255;
    f.integer("opacity", opacity, 0, 255);
    w.opacity = static_cast<uint8_t>(opacity);
    // The tint has no alpha of its own; w.color.a stays 255.
    uint8_t ignoredAlpha;
    f.color("color", w.color.r, w.color.g, w.color.b, ignoredAlpha, &w.hasColor);

    f.boolean("enabled", w.enabled);
    f.boolean("bright", w.bright);
    f.boolean("touchEnabled", w.touchEnabled);

    f.string("picture", w.picture);
    f.string("normal", w.normal);
    f.string("pressed", w.pressed);
    f.string("disabled", w.disabled);
    f.string("off", w.boxOff);
    f.string("on", w.boxOn);
    f.boolean("selected", w.selected);

    f.string("text", w.text, 64 * 1024);
    f.string("font", w.font);
    f.number("fontSize", w.fontSize, 1, 1000);
    f.color("textColor", w.textColor.r, w.textColor.g, w.textColor.b, w.textColor.a,
            &w.hasTextColor);
    if (f.ok()) readAlign(f, "hAlign", w.hAlign, "left", "right");
    if (f.ok()) readAlign(f, "vAlign", w.vAlign, "top", "bottom");
    f.integer("glyphWidth", w.glyphWidth, 0, 4096);
    f.integer("glyphHeight", w.glyphHeight, 0, 4096);
    std::string start;
    f.string("startChar", start, 4);
    if (f.ok() && f.has("startChar")) {
      if (start.size() != 1) return f.fail("\"startChar\" must be one character");
      w.startChar = start[0];
    }
    // Both sizes default to 0, so this also catches a DigitText that leaves them out.
    if (f.ok() && w.type == "DigitText" && (w.glyphWidth <= 0 || w.glyphHeight <= 0)) {
      return f.fail("a DigitText needs \"glyphWidth\" and \"glyphHeight\" above 0");
    }

    f.color("backgroundColor", w.backgroundColor.r, w.backgroundColor.g, w.backgroundColor.b,
            w.backgroundColor.a, &w.hasBackgroundColor);
    // Keeps an explicit false apart from a missing key, which clip alone can't show.
    w.clipGiven = f.has("clip");
    f.boolean("clip", w.clip);

    f.string("direction", w.direction, 16);
    if (f.ok() && w.direction != "vertical" && w.direction != "horizontal" && w.direction != "both") {
      return f.fail("\"direction\" must be \"vertical\", \"horizontal\" or \"both\"");
    }
    if (f.has("innerSize")) {
      w.hasInnerSize = true;
      f.pair("innerSize", w.innerWidth, w.innerHeight, false, 0, 1e6f);
    }
    f.number("turnThreshold", w.turnThreshold, 0, 1e4f);
    // The reads above mostly don't check their results one by one; this stops before the children
    // if one of them failed.
    if (!f.ok()) return false;

    const rapidjson::Value* kids = f.get("children");
    if (!kids) return true;
    if (!kids->IsArray()) return f.fail("\"children\" must be a list of widgets");
    // Tested before the resize, so a huge list is refused without allocating it: with 19990
    // widgets counted, 11 children are too many.
    if (count_ + kids->Size() > kLayoutMaxWidgets) {
      return fail("more than " + std::to_string(kLayoutMaxWidgets) + " widgets");
    }
    // Sized once, up front, so the reference passed to each recursive call stays valid.
    w.children.resize(kids->Size());
    for (rapidjson::SizeType i = 0; i < kids->Size(); ++i) {
      std::string childPath = where + " > child " + std::to_string(i);
      if (!widget((*kids)[i], w.children[i], depth + 1, childPath)) return false;
    }
    return true;
  }

  // Keeps the first message, which is nearest the cause, and returns false so callers can return
  // its result directly.
  bool fail(const std::string& what) {
    if (error_.empty()) error_ = what;
    return false;
  }
  size_t count() const { return count_; }

 private:
  std::string& error_;
  size_t count_ = 0;
};

}  // namespace

bool parseLayout(std::string_view text, const std::string& fileName, LayoutFile& out,
                 std::string* errorOut) {
  // Cleared first, so no values from an earlier layout survive where this file gives none.
  out = LayoutFile();
  std::string error;
  bool ok = false;
  if (text.size() > kLayoutMaxBytes) {
    error = "larger than " + std::to_string(kLayoutMaxBytes) + " bytes";
  } else {
    rapidjson::Document doc;
    if (jsonfields::parseDocument(text, doc, error)) {
      if (!doc.IsObject()) {
        error = "the file must hold a JSON object";
      } else {
        jsonfields::Fields top(doc, "", error);
        top.pair("designSize", out.designWidth, out.designHeight, false, 1, 1e5f);
        const rapidjson::Value* root = top.get("root");
        if (top.ok() && !root) top.fail("\"root\" widget is missing");
        if (top.ok()) {
          // ok can become true only here, so each earlier failure ends in the cleanup below.
          Reader reader(error);
          ok = reader.widget(*root, out.root, 0, "root");
          out.widgetCount = reader.count();
        }
      }
    }
  }
  if (!ok) {
    // Drops a partly filled tree, so a caller can't mistake it for a layout.
    out = LayoutFile();
    TLOGE(kTag, "layout file \"%s\": %s", fileName.c_str(), error.c_str());
    if (errorOut) *errorOut = error;
  }
  return ok;
}

// Handles the read failure itself; later failures are logged and reported by parseLayout.
bool loadLayoutFile(const std::string& name, LayoutFile& out, std::string* errorOut) {
  out = LayoutFile();
  std::string text;
  if (!FileUtils::instance().readFile(name, text)) {
    TLOGE(kTag, "layout file \"%s\": not found or unreadable", name.c_str());
    if (errorOut) *errorOut = "not found or unreadable";
    return false;
  }
  return parseLayout(text, name, out, errorOut);
}

// Names need not be unique; the first match in file order wins. The pointer leads into the given
// tree and lasts only as long as that stays unchanged.
const LayoutWidget* findLayoutWidget(const LayoutWidget& root, const std::string& name) {
  if (root.name == name) return &root;
  for (const LayoutWidget& child : root.children) {
    if (const LayoutWidget* w = findLayoutWidget(child, name)) return w;
  }
  return nullptr;
}

}  // namespace stage
