/*
 * Feeds layout JSON to the parser and compares the widget tree it fills in, first for a complete
 * popup, then for damaged, oversized and missing input. The popup text serves twice: parsed
 * straight from memory, and written to a temporary folder where the loader must find it through
 * the resource root and search paths. Damaged and missing input must leave the root widget empty
 * and name the file in the log.
 */
#include "stage/data/layout_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "stage/data/file_utils.h"
#include "temp_dir.h"

namespace {

using namespace stage;

// The leading comment and the comma after the last member of the ScrollView are not strict JSON,
// so the parser has to accept both. Colours come in three spellings: hex with alpha, hex without
// it, and an array.
const char* kPopup = R"({
  // a popup as the hex tangram uses it
  "designSize": [720, 1280],
  "root": {
    "type": "Panel", "name": "Panel_main", "tag": 5, "size": [600, 420],
    "position": [60, 430], "backgroundColor": "#10203080", "clip": true, "touchEnabled": true,
    "children": [
      {"type": "ImageView", "name": "Image_title", "picture": "popupLayer/box.png",
       "position": [300, 380], "scale": 0.8},
      {"type": "Label", "name": "Label_msg", "text": "需要%d金币", "fontSize": 30,
       "textColor": [255, 200, 0], "hAlign": "center", "vAlign": "bottom", "size": [400, 80]},
      {"type": "Button", "name": "Button_left", "tag": 4, "normal": "popupLayer/return.png",
       "pressed": "popupLayer/return_p.png", "disabled": "popupLayer/return_d.png",
       "text": "Back", "position": [150, 80], "anchor": [0.5, 0], "enabled": false},
      {"type": "CheckBox", "name": "pjlbx_check_music", "off": "gameLayer/btnSounds.png",
       "on": "gameLayer/closeSound.png", "selected": true, "percentPosition": [0.9, 0.9]},
      {"type": "PageView", "name": "pages", "size": [600, 200], "turnThreshold": 50,
       "children": [
         {"type": "Panel", "name": "page0"},
         {"type": "Panel", "name": "page1", "children": [
           {"type": "DigitText", "name": "num", "picture": "levelsLayer/levelsNum.png",
            "glyphWidth": 20, "glyphHeight": 28, "startChar": "0", "text": "17"}
         ]}
       ]},
      {"type": "ScrollView", "name": "list", "direction": "horizontal", "innerSize": [1800, 200],
       "visible": false, "opacity": 128, "z": 3, "rotation": 15, "color": "#FF0000",}
    ]
  }
})";

TEST(LayoutFile, ATreeOfWidgetsIsReadWithEveryField) {
  LayoutFile layout;
  std::string error;
  ASSERT_TRUE(parseLayout(kPopup, "popupLayer/PopupLayer_1.json", layout, &error)) << error;
  // Nested widgets count too: the root, its six children, the two pages and the digit text make
  // 10.
  EXPECT_EQ(layout.widgetCount, 10u);
  const LayoutWidget& root = layout.root;
  EXPECT_EQ(root.type, "Panel");
  EXPECT_EQ(root.tag, 5);
  EXPECT_TRUE(root.hasSize);
  EXPECT_EQ(root.width, 600);
  EXPECT_EQ(root.anchorX, 0) << "containers hang from their lower-left corner by default";
  EXPECT_TRUE(root.hasBackgroundColor);
  // Eight hex digits are read in pairs as red, green, blue and alpha.
  EXPECT_EQ(root.backgroundColor, (LayoutColor{0x10, 0x20, 0x30, 0x80}));
  EXPECT_TRUE(root.clip);
  EXPECT_TRUE(root.touchEnabled);
  ASSERT_EQ(root.children.size(), 6u);

  const LayoutWidget& title = root.children[0];
  EXPECT_EQ(title.anchorX, 0.5f) << "pictures and texts hang from their centre by default";
  // A single number for the scale applies to both axes.
  EXPECT_EQ(title.scaleX, 0.8f);
  EXPECT_EQ(title.scaleY, 0.8f);
  EXPECT_EQ(title.picture, "popupLayer/box.png");

  const LayoutWidget& text = root.children[1];
  EXPECT_EQ(text.type, "Text") << "Label is read as Text";
  EXPECT_EQ(text.text, "需要%d金币");
  EXPECT_EQ(text.fontSize, 30);
  // The file gives three components, so alpha is filled in as 255, fully opaque.
  EXPECT_EQ(text.textColor, (LayoutColor{255, 200, 0, 255}));
  EXPECT_EQ(text.hAlign, LayoutAlign::Center);
  EXPECT_EQ(text.vAlign, LayoutAlign::End);

  const LayoutWidget& button = root.children[2];
  EXPECT_EQ(button.normal, "popupLayer/return.png");
  EXPECT_EQ(button.pressed, "popupLayer/return_p.png");
  EXPECT_EQ(button.disabled, "popupLayer/return_d.png");
  EXPECT_FALSE(button.enabled);
  // The file's anchor [0.5, 0] wins over the default centre, which would give 0.5 here.
  EXPECT_EQ(button.anchorY, 0);

  const LayoutWidget& box = root.children[3];
  EXPECT_EQ(box.boxOn, "gameLayer/closeSound.png");
  EXPECT_TRUE(box.selected);
  EXPECT_TRUE(box.hasPercentPosition);
  EXPECT_FLOAT_EQ(box.px, 0.9f);

  const LayoutWidget& list = root.children[5];
  EXPECT_EQ(list.direction, "horizontal");
  EXPECT_EQ(list.innerWidth, 1800);
  EXPECT_FALSE(list.visible);
  EXPECT_EQ(list.opacity, 128);
  EXPECT_EQ(list.z, 3);
  EXPECT_TRUE(list.hasColor);
  EXPECT_EQ(list.color.g, 0);

  // The search goes below direct children: this widget sits in page1, inside pages, three levels
  // under the root.
  const LayoutWidget* digits = findLayoutWidget(root, "num");
  ASSERT_NE(digits, nullptr);
  EXPECT_EQ(digits->glyphWidth, 20);
  EXPECT_EQ(digits->text, "17");
  // The starting widget is part of the search. Comparing addresses also shows that the result
  // points into the tree and is not a copy, so it is valid only as long as the tree is.
  EXPECT_EQ(findLayoutWidget(root, "Panel_main"), &root);
  EXPECT_EQ(findLayoutWidget(root, "nothing"), nullptr);
  EXPECT_EQ(root.children[4].turnThreshold, 50);
}

// Each case breaks one thing and gives the text its error has to contain. For a fault inside a
// named widget that may be the widget's name: a tag written as text must lead to Button_ok, and a
// child that is a number leads to its parent, top.
TEST(LayoutFile, DamagedFilesFailWithOneErrorNamingTheFileAndTheWidget) {
  struct Case {
    const char* label;
    std::string json;
    const char* mention;  // a part of the error that tells the author where to look
  };
  // The brackets balance, so this is well-formed JSON and the 200 nested nodes are the one reason
  // to refuse it.
  std::string deep = R"({"root":)";
  for (int i = 0; i < 200; ++i) deep += R"({"type":"Node","children":[)";
  for (int i = 0; i < 200; ++i) deep += "]}";
  deep += "}";
  const Case cases[] = {
      {"not json", "{\"root\": ", "line 1"},
      {"array at top", "[1, 2]", "JSON object"},
      {"no root", R"({"designSize": [720, 1280]})", "root"},
      {"no type", R"({"root": {"name": "a"}})", "type"},
      {"unknown type", R"({"root": {"type": "Slider", "name": "s"}})", "Slider"},
      {"tag text", R"({"root": {"type": "Button", "name": "Button_ok", "tag": "4"}})", "Button_ok"},
      {"tag fraction", R"({"root": {"type": "Button", "name": "b", "tag": 4.5}})", "tag"},
      {"position short", R"({"root": {"type": "Node", "name": "n", "position": [1]}})", "position"},
      {"negative size", R"({"root": {"type": "Panel", "name": "p", "size": [-1, 5]}})", "size"},
      {"opacity range", R"({"root": {"type": "Node", "name": "n", "opacity": 300}})", "opacity"},
      {"bad colour", R"({"root": {"type": "Panel", "name": "p", "backgroundColor": "#12345"}})", "backgroundColor"},
      {"children object", R"({"root": {"type": "Node", "name": "n", "children": {}}})", "children"},
      {"child not object", R"({"root": {"type": "Node", "name": "top", "children": [3]}})", "top"},
      {"bad direction", R"({"root": {"type": "ScrollView", "name": "s", "direction": "up"}})", "direction"},
      {"digit without glyphs", R"({"root": {"type": "DigitText", "name": "d"}})", "glyph"},
      {"too deep", deep, "deeper"},
      {"invalid utf8", "{\"root\": {\"type\": \"Text\", \"text\": \"\xff\xfe\"}}", "line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LayoutFile layout;
    std::string error;
    // Capturing has to start before the call and end right after it, so that the log holds what
    // this one parse wrote. One newline in it then means one message per damaged file.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(parseLayout(c.json, "ui/broken.json", layout, &error));
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find(c.mention), std::string::npos) << error;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("ui/broken.json"), std::string::npos) << log;
    EXPECT_TRUE(layout.root.type.empty());
    EXPECT_TRUE(layout.root.children.empty());
  }
}

// The root and its kLayoutMaxWidgets + 5 children exceed the limit by six. Looking for "widgets"
// in the error tells this refusal apart from a syntax error, since the text also ends its list
// with a comma.
TEST(LayoutFile, TooManyWidgetsAreRefusedBeforeTheyAreBuilt) {
  std::string json = R"({"root": {"type": "Node", "children": [)";
  for (size_t i = 0; i < kLayoutMaxWidgets + 5; ++i) json += R"({"type":"Node"},)";
  json += "]}}";
  LayoutFile layout;
  std::string error;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(parseLayout(json, "big.json", layout, &error));
  testing::internal::GetCapturedStderr();
  EXPECT_NE(error.find("widgets"), std::string::npos) << error;
}

TEST(LayoutFile, FilesAreFoundThroughTheSearchList) {
  stagetest::TempDir dir;
  FileUtils::createDirectory(dir.file("res/pub/popupLayer"));
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the loader reads it.
  std::ofstream(dir.file("res/pub/popupLayer/PopupLayer_1.json")) << kPopup;
  FileUtils::instance().setResourceRoot(dir.file("res"));
  // With this root and search path, popupLayer/PopupLayer_1.json leads to
  // res/pub/popupLayer/PopupLayer_1.json.
  FileUtils::instance().setSearchPaths({"pub/"});
  LayoutFile layout;
  EXPECT_TRUE(loadLayoutFile("popupLayer/PopupLayer_1.json", layout));
  EXPECT_EQ(layout.root.name, "Panel_main");
  std::string error;
  testing::internal::CaptureStderr();
  // The layout still holds the popup from the successful load, so the empty type checked below
  // proves that a failed load clears old content.
  EXPECT_FALSE(loadLayoutFile("popupLayer/missing.json", layout, &error));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("popupLayer/missing.json"), std::string::npos);
  EXPECT_TRUE(layout.root.type.empty());
}

}  // namespace
