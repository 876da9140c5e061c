// Layout files turned into widgets and found again by name and tag.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "stage/data/file_utils.h"
#include "stage/ui/button.h"
#include "stage/ui/check_box.h"
#include "stage/ui/digit_text.h"
#include "stage/ui/image_view.h"
#include "stage/ui/layout_builder.h"
#include "stage/ui/page_view.h"
#include "stage/ui/panel.h"
#include "stage/ui/scroll_view.h"
#include "stage/ui/text.h"
#include "tests/stage/data/temp_dir.h"
#include "ui_fixture.h"

namespace {

using namespace stage;

// Builds a tree of widgets from a JSON layout written to a temporary folder, then looks the
// widgets up by name, by tag and by kind. The layout nests panels, plain nodes, a page view and a
// scroll view, so that the searches have to go several levels deep and child positions add up
// through their parents. Tag 5 is given both to a panel and to a button inside it, which makes the
// order of the search visible. A second file is cut off in the middle of a value, to show what
// loading does when the text cannot be parsed.
const char* kEndLayer = R"({
  "root": {"type": "Panel", "name": "star_end_widget", "size": [720, 1280], "touchEnabled": true,
    "children": [
      {"type": "Panel", "name": "Panel_main", "tag": 5, "size": [600, 500], "position": [60, 400],
       "children": [
         {"type": "ImageView", "name": "Image_title", "picture": "end/title.png", "percentPosition": [0.5, 0.9]},
         {"type": "Text", "name": "Label_return", "text": "Return", "fontSize": 28, "position": [300, 300]},
         {"type": "Button", "name": "Button_left", "tag": 4, "normal": "end/left.png",
          "position": [150, 80], "text": "Back"},
         {"type": "Button", "name": "Button_continue", "tag": 5, "normal": "end/right.png",
          "position": [450, 80], "visible": false},
         {"type": "CheckBox", "name": "Check", "off": "end/off.png", "on": "end/on.png",
          "position": [300, 170], "selected": true},
         {"type": "Node", "name": "deep", "children": [
           {"type": "Node", "children": [
             {"type": "DigitText", "name": "Label_goldNum", "picture": "end/digits.png",
              "glyphWidth": 20, "glyphHeight": 28, "text": "120", "tag": 77}]}]}
       ]},
      {"type": "PageView", "name": "pages", "size": [720, 300], "position": [0, 0], "turnThreshold": 30,
       "children": [{"type": "Panel", "name": "pass_page_0"}, {"type": "Panel", "name": "pass_page_1"}]},
      {"type": "ScrollView", "name": "list", "size": [200, 200], "position": [0, 1000],
       "innerSize": [200, 600], "children": [{"type": "ImageView", "name": "row", "position": [100, 550]}]}
    ]}
})";

// Writes both layout files into a fresh resource folder and points FileUtils at it, so the tests
// name files relative to res. The folder member lasts as long as the fixture, which keeps the
// files there through the test body.
class LayoutBuilderTest : public stagetest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    picture("end/left.png", 120, 60, Color4B(1, 2, 3, 255));
    picture("end/right.png", 120, 60, Color4B(1, 2, 3, 255));
    picture("end/title.png", 200, 50, Color4B(1, 2, 3, 255));
    // An output stream does not create folders, so this has to come before the files are written.
    std::filesystem::create_directories(dir.file("res/starLinkEndLayer"));
    std::ofstream(dir.file("res/starLinkEndLayer/StarLinkEndLayer_1.json")) << kEndLayer;
    std::ofstream(dir.file("res/starLinkEndLayer/broken.json")) << "{\"root\": {\"type\": ";
    FileUtils::instance().setResourceRoot(dir.file("res"));
    FileUtils::instance().setSearchPaths({});
  }
  stagetest::TempDir dir;
};

TEST_F(LayoutBuilderTest, WidgetsOfANestedFileAreFoundByNameAndTag) {
  Widget* root = loadLayout("starLinkEndLayer/StarLinkEndLayer_1.json");
  ASSERT_NE(root, nullptr);
  scene()->addChild(root);
  // The search starts with the root itself, not with its children.
  EXPECT_EQ(findWidgetByName(root, "star_end_widget"), root);

  Panel* main = findWidgetAs<Panel>(root, "Panel_main");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->tag(), 5);
  EXPECT_EQ(main->size(), Size(600, 500));

  auto* left = findWidgetAs<Button>(root, "Button_left");
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->tag(), 4);
  EXPECT_EQ(left->normalPicture(), "end/left.png");
  EXPECT_EQ(left->titleText(), "Back");
  // The panel's (60, 400) plus the button's (150, 80) inside it.
  EXPECT_EQ(left->worldPosition(), Vec2(210, 480));
  EXPECT_FALSE(findWidgetByName(root, "Button_continue")->isVisible());

  auto* title = findWidgetAs<ImageView>(root, "Image_title");
  ASSERT_NE(title, nullptr);
  // Half of the panel's width of 600 is 300, and 0.9 of its height of 500 is 450.
  EXPECT_EQ(title->position(), Vec2(300, 450)) << "percent of the parent panel's size";
  EXPECT_EQ(findWidgetAs<Text>(root, "Label_return")->text(), "Return");
  EXPECT_TRUE(findWidgetAs<CheckBox>(root, "Check")->isSelected());

  auto* gold = findWidgetAs<DigitText>(root, "Label_goldNum");
  // The label sits under the node named deep and another that has no name, so a node without a
  // name must not stop the search.
  ASSERT_NE(gold, nullptr) << "found three levels down";
  EXPECT_EQ(gold->text(), "120");
  EXPECT_EQ(findWidgetByTag(root, 77), gold);
  EXPECT_EQ(findWidgetByTag(root, 4), left);
  EXPECT_EQ(findWidgetByTag(root, 5), main) << "depth first: the panel comes before its button";
  EXPECT_EQ(findWidgetByName(root, "nothing"), nullptr);
  // The name exists but belongs to a Panel, and the typed lookup answers null rather than a
  // pointer of the wrong type, so callers have to check the result.
  EXPECT_EQ(findWidgetAs<Button>(root, "Panel_main"), nullptr) << "a name of another kind";

  auto* pages = findWidgetAs<PageView>(root, "pages");
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->pageCount(), 2u);
  EXPECT_EQ(pages->turnThreshold(), 30);
  // The children of a page view become its pages in the order of the file, and they can still be
  // found by name from the root.
  EXPECT_EQ(pages->page(1), findWidgetByName(root, "pass_page_1"));

  auto* list = findWidgetAs<ScrollView>(root, "list");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->innerSize(), Size(200, 600));
  // Children of a scroll view go into its inner container, the part that scrolls, and not directly
  // under the view.
  EXPECT_EQ(findWidgetByName(root, "row")->parent(), list->innerContainer());

  int clicked = -1;
  left->setOnClick([&](Widget* w) { clicked = w->tag(); });
  // The world position worked out for this button above, so the tap goes through the nested tree
  // as a finger would.
  tap(210, 480);
  EXPECT_EQ(clicked, 4) << "built buttons work";
}

TEST_F(LayoutBuilderTest, AFileThatCannotBeReadGivesNothingAndOneError) {
  // Two ways to fail: the first file does not exist, the second exists but ends too early.
  for (const char* name : {"starLinkEndLayer/missing.json", "starLinkEndLayer/broken.json"}) {
    testing::internal::CaptureStderr();
    Widget* w = loadLayout(name);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(w, nullptr);
    // Each message ends its line, so counting line ends counts messages; the name must be in it to
    // tell which file failed.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find(name), std::string::npos) << log;
  }
  // A null root is allowed and finds nothing, so the result of a failed load can be searched
  // without a crash.
  EXPECT_EQ(findWidgetByName(nullptr, "x"), nullptr);
}

}  // namespace
