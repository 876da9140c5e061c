/*
 * Finds the painting function for a recipe's kind, and supplies the styling and board arithmetic
 * that painters share. Lookup and listing both read one static table, so a kind exists exactly
 * when it has an entry there. The style helpers start from defaults chosen by the caller and let
 * keys in the recipe override them.
 */
#include "tools/assetgen/painters.h"

#include <map>

namespace assetgen {
namespace {

const std::map<std::string, Painter>& registry() {
  static const std::map<std::string, Painter> r = {
      {"background", paintBackground}, {"panel", paintPanel},       {"button", paintButton},
      {"text", paintText},             {"icon", paintIcon},         {"cell", paintCell},
      {"bar", paintBar},               {"dot", paintDot},           {"switch", paintSwitch},
      {"checkbox", paintCheckbox},     {"ribbon", paintRibbon},     {"digits", paintDigits},
      {"grid", paintGrid},             {"sparkle", paintSparkle},   {"burst", paintBurst},
      {"shine", paintShine},           {"giftbox", paintGiftbox},   {"guide", paintGuide},
      {"logo", paintLogo},
      {"appicon", paintAppIcon},
      {"hexagon", paintHexagon},       {"hexside", paintHexSide},
  };
  return r;
}

}  // namespace

Painter painterFor(const std::string& kind) {
  auto it = registry().find(kind);
  return it == registry().end() ? nullptr : it->second;
}

// The names come out in alphabetical order, because the table is a sorted map.
std::vector<std::string> painterKinds() {
  std::vector<std::string> v;
  for (const auto& [k, p] : registry()) v.push_back(k);
  return v;
}

Face faceFor(const Spec& s, const std::string& look) {
  struct Look {
    const char *fill, *lip, *border;
    double borderWidth;
  };
  static const std::map<std::string, Look> looks = {
      {"primary", {"primary", "primary-dark", "none", 0}},
      {"accent", {"accent", "accent-dark", "none", 0}},
      {"mint", {"mint", "mint-dark", "none", 0}},
      {"coral", {"coral", "coral-dark", "none", 0}},
      {"violet", {"violet", "violet-dark", "none", 0}},
      {"light", {"white", "line", "line-soft", 2}},
      {"soft", {"primary-soft", "primary-mid", "none", 0}},
      {"disabled", {"grey-soft", "grey", "none", 0}},
      {"night", {"night", "night-dark", "none", 0}},
  };
  auto it = looks.find(look);
  // The lookup result is dereferenced just below, so this relies on fail() not returning.
  if (it == looks.end()) s.fail("unknown look '" + look + "'");
  Face f;
  f.fill = s.colour("fill", it->second.fill);
  // Derived from the final fill, so a recipe that overrides only the fill still gets a matching
  // gradient.
  f.fillBottom = f.fill.shade(-0.05);
  f.lip = s.colour("lip-colour", it->second.lip);
  f.border = s.colour("border", it->second.border);
  f.borderWidth = s.num("border-width", it->second.borderWidth);
  f.gloss = s.colour("gloss", look == "light" || look == "disabled" ? "none" : "white/0.16");
  return f;
}

// The prefix forms the keys: "title" reads title-size, title-colour and so on. Wrap and alignment
// are left for the caller to set.
TextStyle textStyle(const Spec& s, const std::string& prefix, double px, const std::string& colour,
                    bool bold) {
  TextStyle st;
  st.px = s.num(prefix + "-size", px);
  st.colour = s.colour(prefix + "-colour", colour);
  st.bold = s.flag(prefix + "-bold", bold);
  st.outline = s.colour(prefix + "-outline", "none");
  st.outlineWidth = s.num(prefix + "-outline-width", st.outline.a > 0 ? 3 : 0);
  st.shadow = s.colour(prefix + "-shadow", "none");
  st.shadowDy = s.num(prefix + "-shadow-dy", 2);
  st.spacing = s.num(prefix + "-spacing", 0);
  return st;
}

// A margin of 4, a gap of 2 between cells and 2 more at each box edge. With cell 40 and box 3,
// cells 0 to 3 start at 4, 46, 88 and 132.
int cellStart(int i, int cell, int box) { return 4 + i * (cell + 2) + 2 * (i / box); }
// Ends with the same margin of 4: nine cells of 40 in boxes of 3 span 344 + 40 + 4 = 388.
int gridSpan(int n, int cell, int box) { return cellStart(n - 1, cell, box) + cell + 4; }

}  // namespace assetgen
