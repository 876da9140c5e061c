#pragma once
// Layout files: a screen's widgets as a JSON tree (the format is described in
// stage/ui/FORMATS.md). This is the reader only; stage/ui turns the result into widgets.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace stage {

struct LayoutColor {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  bool operator==(const LayoutColor&) const = default;
};

enum class LayoutAlign { Start, Center, End };

struct LayoutWidget {
  // "Node", "Panel", "Button", "CheckBox", "ImageView", "Text", "DigitText", "PageView",
  // "ScrollView" ("Label" is read as "Text").
  std::string type;
  std::string name;
  int tag = -1;

  // Parent units, y up, relative to the parent's lower-left corner. When the file gives
  // "percentPosition" instead, hasPercentPosition is set and px/py are fractions of the
  // parent's size.
  float x = 0, y = 0;
  bool hasPercentPosition = false;
  float px = 0, py = 0;
  float width = 0, height = 0;
  bool hasSize = false;
  float anchorX = 0.5f, anchorY = 0.5f;
  float scaleX = 1, scaleY = 1;
  float rotation = 0;  // degrees, clockwise
  int z = 0;
  bool visible = true;
  uint8_t opacity = 255;
  bool hasColor = false;  // tint of the widget
  LayoutColor color;

  bool enabled = true;
  bool touchEnabled = false;  // Panel: swallows touches on its area when set
  bool bright = true;

  // Pictures: ImageView and Panel use picture; Button normal/pressed/disabled; CheckBox
  // off/on (and disabled); DigitText its glyph strip.
  std::string picture;
  std::string normal, pressed, disabled;
  std::string boxOff, boxOn;
  bool selected = false;

  // Text, Button titles and DigitText.
  std::string text;
  std::string font;
  float fontSize = 24;
  bool hasTextColor = false;
  LayoutColor textColor;
  LayoutAlign hAlign = LayoutAlign::Start;
  LayoutAlign vAlign = LayoutAlign::Start;
  int glyphWidth = 0, glyphHeight = 0;
  char startChar = '0';

  // Panel.
  bool hasBackgroundColor = false;
  LayoutColor backgroundColor;
  bool clip = false;
  bool clipGiven = false;  // scroll and page views clip unless told not to

  // ScrollView: "vertical", "horizontal" or "both"; inner size of the scrolled content.
  std::string direction = "vertical";
  float innerWidth = 0, innerHeight = 0;
  bool hasInnerSize = false;

  // PageView: horizontal distance a swipe needs to turn the page.
  float turnThreshold = 0;

  std::vector<LayoutWidget> children;
};

struct LayoutFile {
  float designWidth = 720, designHeight = 1280;
  LayoutWidget root;
  // Widgets in the whole tree (the root included).
  size_t widgetCount = 0;
};

// Limits that keep a damaged or hostile file from costing much.
inline constexpr size_t kLayoutMaxBytes = 1u << 20;
inline constexpr int kLayoutMaxDepth = 48;
inline constexpr size_t kLayoutMaxWidgets = 20000;

// Reads a layout from its text. fileName only names the file in the error. On failure out is
// empty, error (when given) holds the reason, and one error line naming the file is logged.
bool parseLayout(std::string_view text, const std::string& fileName, LayoutFile& out,
                 std::string* error = nullptr);
// Reads a layout file through FileUtils' search list (or an absolute path).
bool loadLayoutFile(const std::string& name, LayoutFile& out, std::string* error = nullptr);

// Depth-first (the widget itself first); nullptr when no widget of the tree has the name.
const LayoutWidget* findLayoutWidget(const LayoutWidget& root, const std::string& name);

}  // namespace stage
