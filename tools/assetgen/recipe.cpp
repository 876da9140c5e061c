/*
 * Parses recipe text line by line into blocks and turns each finished block into either an entry
 * in the shared style map or one or more recipes. parseRecipes gathers a block's lines and calls
 * finish when the next block starts or the text ends. finish expands styles and repeats at that
 * moment, so a style must be known by the time the block using it closes. Recipe then answers
 * lookups, preferring a key's language form over the plain one.
 */
#include "tools/assetgen/recipe.h"

#include <sstream>

namespace assetgen {
namespace {

const char* const kLanguages[] = {"zh", "en", "ja"};

// Strips "\r" as well, so files with Windows line ends parse the same.
std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Goes on searching after the inserted text, so a replacement that contains the searched text does
// not loop. The searched text must not be empty.
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
    s.replace(p, from.size(), to);
  return s;
}

// A block as written, before styles and repeats are applied. The lines stay in a list rather than
// a map because their order decides which value wins.
struct Block {
  std::string what, name, origin;
  int first = 0, last = 0;
  bool repeats = false;
  std::vector<std::pair<std::string, std::string>> lines;  // in written order
};

// Copies a style's keys, and those of the style it names, into keys, overwriting what is there.
// The error carries the origin of the block that asked, not that of the style.
bool expandStyle(const std::string& styleName,
                 const std::map<std::string, std::map<std::string, std::string>>& styles,
                 std::map<std::string, std::string>& keys, const std::string& origin,
                 ParseError& error, int depth) {
  auto it = styles.find(styleName);
  if (it == styles.end()) {
    error.message = origin + ": unknown style '" + styleName + "'";
    return false;
  }
  // Also ends a circle: two styles naming each other would otherwise recurse without end.
  if (depth > 16) {
    error.message = origin + ": styles nest too deep at '" + styleName + "'";
    return false;
  }
  // A style may itself name a style: its keys come first, so the nearer style wins.
  auto inner = it->second.find("style");
  if (inner != it->second.end() &&
      !expandStyle(inner->second, styles, keys, origin, error, depth + 1))
    return false;
  for (const auto& [k, v] : it->second)
    if (k != "style") keys[k] = v;
  return true;
}

bool finish(const Block& b, const std::string& folder,
            std::map<std::string, std::map<std::string, std::string>>& styles,
            std::vector<Recipe>& out, ParseError& error) {
  if (b.what == "style") {
    auto& keys = styles[b.name];
    // Defining a style again replaces it whole; no keys of the earlier one are kept.
    keys.clear();
    for (const auto& [k, v] : b.lines) keys[k] = v;
    return true;
  }
  // A block without a repeat runs the loop once, with index 0 and count 0.
  int first = b.repeats ? b.first : 0, last = b.repeats ? b.last : 0;
  for (int i = first; i <= last; ++i) {
    Recipe r;
    r.what = b.what;
    r.folder = folder;
    r.origin = b.origin;
    r.index = i;
    r.count = b.repeats ? b.last - b.first + 1 : 0;
    const std::string num = std::to_string(i);
    // {c} is the repeat's place as a letter (a for the first), for frames named by letter.
    const std::string letter(1, char('a' + (i - first) % 26));
    r.name = b.repeats ? replaceAll(replaceAll(b.name, "{i}", num), "{c}", letter) : b.name;
    // Lines apply in written order and a later value replaces an earlier one, so a key below a
    // style line overrides that style.
    for (const auto& [k, v] : b.lines) {
      if (k == "style") {
        if (!expandStyle(v, styles, r.keys, b.origin, error, 0)) return false;
        continue;
      }
      r.keys[k] = b.repeats ? replaceAll(v, "{i}", num) : v;
    }
    // Values that came from a style still hold their "{i}" here, since expandStyle copies them
    // unchanged.
    if (b.repeats)
      for (auto& [k, v] : r.keys) v = replaceAll(v, "{i}", num);
    out.push_back(std::move(r));
  }
  return true;
}

}  // namespace

// Looks at the text after the last dot and compares it with the known languages: "text.zh" counts,
// "a.b" does not. Keys taken over from a style count too.
bool Recipe::localised() const {
  for (const auto& [k, v] : keys) {
    size_t dot = k.rfind('.');
    if (dot == std::string::npos) continue;
    std::string lang = k.substr(dot + 1);
    for (const char* l : kLanguages)
      if (lang == l) return true;
  }
  return false;
}

// A language form counts even when its value is empty; the plain key is tried only if that form is
// absent. The pointer leads into keys and lasts as long as that entry.
const std::string* Recipe::find(const std::string& key, const std::string& lang) const {
  if (!lang.empty()) {
    auto it = keys.find(key + "." + lang);
    if (it != keys.end()) return &it->second;
  }
  auto it = keys.find(key);
  return it == keys.end() ? nullptr : &it->second;
}

std::string Recipe::get(const std::string& key, const std::string& lang,
                        const std::string& fallback) const {
  const std::string* v = find(key, lang);
  return v ? *v : fallback;
}

bool parseRecipes(const std::string& text, const std::string& fileName, const std::string& folder,
                  std::map<std::string, std::map<std::string, std::string>>& styles,
                  std::vector<Recipe>& out, ParseError& error) {
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  Block current;
  bool open = false;
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string line = trim(raw);
    // The test uses the trimmed line, so indented comments are skipped as well. It also ensures
    // raw has a first character for the indent test below.
    if (line.empty() || line[0] == '#') continue;
    const std::string where = fileName + ":" + std::to_string(lineNo);
    bool indented = raw[0] == ' ' || raw[0] == '\t';
    size_t sp = line.find_first_of(" \t");
    std::string head = line.substr(0, sp);
    std::string rest = sp == std::string::npos ? "" : trim(line.substr(sp));
    if (!indented) {
      // A new unindented line closes the block before it, so a fault in that block is reported
      // before this line is checked.
      if (open && !finish(current, folder, styles, out, error)) return false;
      if (head != "picture" && head != "sound" && head != "style") {
        error.message = where + ": a block starts with picture, sound or style, not '" + head + "'";
        return false;
      }
      if (rest.empty()) {
        error.message = where + ": " + head + " needs a name";
        return false;
      }
      current = Block{};
      current.what = head;
      current.origin = where;
      size_t forAt = rest.find(" for ");
      if (forAt != std::string::npos) {
        // In "f{i}.png for 1..3" the name is "f{i}.png" and the range "1..3". The 5 is the length
        // of " for ".
        std::string range = trim(rest.substr(forAt + 5));
        current.name = trim(rest.substr(0, forAt));
        size_t dots = range.find("..");
        if (dots == std::string::npos) {
          error.message = where + ": a repeat reads 'for A..B'";
          return false;
        }
        try {
          current.first = std::stoi(range.substr(0, dots));
          current.last = std::stoi(range.substr(dots + 2));
        } catch (...) {
          error.message = where + ": a repeat reads 'for A..B' with whole numbers";
          return false;
        }
        // Both ends are included, so a difference of 999 allows 1000 repeats.
        if (current.last < current.first || current.last - current.first > 999) {
          error.message = where + ": the repeat range is empty or too long";
          return false;
        }
        current.repeats = true;
        // Without a placeholder every repeat would have the same name and the outputs would clash.
        if (current.name.find("{i}") == std::string::npos && current.name.find("{c}") == std::string::npos) {
          error.message = where + ": a repeated name needs {i} or {c}";
          return false;
        }
      } else {
        current.name = rest;
      }
      open = true;
      continue;
    }
    if (!open) {
      error.message = where + ": a key outside of any block";
      return false;
    }
    // Escapes let a value carry a line break: "\n".
    current.lines.emplace_back(head, replaceAll(rest, "\\n", "\n"));
  }
  // The last block has no following line to close it.
  if (open && !finish(current, folder, styles, out, error)) return false;
  return true;
}

}  // namespace assetgen
