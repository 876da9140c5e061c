// The picture guide as a player meets it: pages from a folder or a list, dots under the pages,
// taps and swipes that turn pages, and the end on the last page.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/guide_ui.h"
#include "guide_test_pictures.h"
#include "stage/data/file_utils.h"
#include "stage/director.h"
#include "stage/draw_node.h"
#include "stage/scene.h"
#include "stage/sprite.h"
#include "stage/ui/page_view.h"

namespace {

// The design size that the expected places are worked out from; y counts upwards from the bottom
// edge.
constexpr float W = 720.f, H = 1280.f;

class GuideTest : public ::testing::Test {
 protected:
  // The test's own temporary folder becomes the resource root and the search paths are emptied, so
  // a picture name can only mean a file the test wrote itself.
  void SetUp() override {
    auto& files = stage::FileUtils::instance();
    files.setResourceRoot(folder.path());
    files.setSearchPaths({});
    stage::Director::instance().reset();
    scene = stage::Scene::create();
    stage::Director::instance().runWithScene(scene);
    frames(1);
  }
  void TearDown() override { stage::Director::instance().reset(); }

  void picture(const std::string& name, int w = 360, int h = 640) { guidetest::writePng(folder.path() + "/" + name, w, h); }
  // Advances the director by n steps of a sixtieth of a second each, so 30 frames are half a
  // second of animation without any real waiting.
  void frames(int n) {
    for (int i = 0; i < n; ++i) stage::Director::instance().frame(1.f / 60.f);
  }
  // Press and release at one point, with a frame after each. It does not wait for a page turn to
  // finish: tests that look at the next page run frames(30) afterwards.
  void tap(float x, float y) {
    auto& input = stage::Director::instance().input();
    input.touchDown(stage::Vec2(x, y));
    frames(1);
    input.touchUp(stage::Vec2(x, y));
    frames(1);
  }
  // Ten equal moves, one a frame, then half a second to settle: swipe(600, 100) drags 50 points to
  // the left in each step.
  void swipe(float fromX, float toX, float y = 640) {
    auto& input = stage::Director::instance().input();
    input.touchDown(stage::Vec2(fromX, y));
    for (int i = 1; i <= 10; ++i) {
      input.touchMove(stage::Vec2(fromX + (toX - fromX) * i / 10.f, y));
      frames(1);
    }
    input.touchUp(stage::Vec2(toX, y));
    frames(30);
  }
  // Shows a guide the way its owners do: added to the scene, removed in the end callback.
  CGuideUI* show(CGuideUI* guide) {
    // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded here
    // and the null is handed back by hand.
    EXPECT_NE(guide, nullptr);
    if (!guide) return nullptr;
    // Removing the guide drops the scene's hold on it, so a test that looks at the guide after its
    // end must keep a RefPtr of its own.
    guide->setEndCallback([this, guide] {
      ++ends;
      guide->removeFromParent();
    });
    scene->addChild(guide, 9999, "GuideName");
    frames(1);
    return guide;
  }
  // Keeps the order of the guide's children, which the tests rely on being page order: the first
  // dot found belongs to page 0.
  std::vector<stage::Node*> dots(CGuideUI* guide) {
    std::vector<stage::Node*> out;
    for (stage::Node* child : guide->children())
      if (child->name() == CGuideUI::kDotName) out.push_back(child);
    return out;
  }
  stage::PageView* pager(CGuideUI* guide) {
    auto* p = dynamic_cast<stage::PageView*>(guide->childByName(CGuideUI::kPagerName));
    EXPECT_NE(p, nullptr);
    return p;
  }
  // Where page index lies on the screen (0 when it fills it).
  float pageLeft(CGuideUI* guide, int index) { return pager(guide)->page(index)->worldBoundingBox().minX(); }
  // Without a highlight the answer is (-1, -1), where no dot lies, so a comparison with a dot's
  // place fails instead of reading through null.
  stage::Vec2 highlightAt(CGuideUI* guide) {
    stage::Node* h = guide->childByName(CGuideUI::kHighlightName);
    EXPECT_NE(h, nullptr);
    return h ? h->worldPosition() : stage::Vec2(-1, -1);
  }

  guidetest::TempFolder folder;
  stage::Scene* scene = nullptr;
  // Counts calls of the end callback. Each test gets a fresh fixture, so it starts at 0 every
  // time.
  int ends = 0;
};

TEST_F(GuideTest, AFolderGuideStopsAtTheFirstMissingPicture) {
  picture("tips/1.png");
  picture("tips/2.png");
  // 3.png is missing, so this picture must not be found: counting ends at the gap and leaves two
  // pages.
  picture("tips/4.png");
  CGuideUI* guide = show(CGuideUI::create("tips", nullptr, "close.png", "png"));
  ASSERT_EQ(guide->pageCount(), 2);
  auto d = dots(guide);
  ASSERT_EQ(d.size(), 2u);
  // Two dots: h = 1, so they sit at W/2 - 45 and W/2, a twentieth of the height up.
  EXPECT_FLOAT_EQ(d[0]->worldPosition().x, W / 2 - 45);
  EXPECT_FLOAT_EQ(d[1]->worldPosition().x, W / 2);
  EXPECT_FLOAT_EQ(d[0]->worldPosition().y, H / 20);
  EXPECT_EQ(d[0]->tag(), 0);
  EXPECT_EQ(d[1]->tag(), 1);
  EXPECT_EQ(highlightAt(guide), d[0]->worldPosition());
}

TEST_F(GuideTest, AFolderWithoutTrailingSlashOrWithOneFindsTheSamePictures) {
  picture("guide_free/1.jpg");
  EXPECT_EQ(CGuideUI::folderPictures("guide_free", "jpg"), std::vector<std::string>{"guide_free/1.jpg"});
  EXPECT_EQ(CGuideUI::folderPictures("guide_free/", "jpg"), std::vector<std::string>{"guide_free/1.jpg"});
  EXPECT_TRUE(CGuideUI::folderPictures("guide_free", "png").empty());
}

TEST_F(GuideTest, DotsAreCentredOnTheMiddleOfTheScreen) {
  // The expected places follow W/2 + (i - count/2) * 45 with a whole-number division. For four
  // dots count/2 is 2, which gives 270, 315, 360 and 405: with an even count the dot just after
  // the half takes the middle.
  struct Case {
    int count;
    std::vector<float> xs;
  } cases[] = {
      {1, {W / 2}},
      {3, {W / 2 - 45, W / 2, W / 2 + 45}},
      {4, {W / 2 - 90, W / 2 - 45, W / 2, W / 2 + 45}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    std::vector<std::string> pictures;
    for (int i = 0; i < c.count; ++i) {
      const std::string name = "p" + std::to_string(c.count) + "_" + std::to_string(i) + ".png";
      picture(name);
      pictures.push_back(name);
    }
    // This guide is never added to the scene, so the places must be known from its creation alone.
    CGuideUI* guide = CGuideUI::create(pictures, nullptr, "");
    ASSERT_NE(guide, nullptr);
    ASSERT_EQ(guide->pageCount(), c.count);
    for (int i = 0; i < c.count; ++i) {
      EXPECT_FLOAT_EQ(guide->dotPosition(i).x, c.xs[i]);
      EXPECT_FLOAT_EQ(guide->dotPosition(i).y, H / 20);
    }
  }
}

TEST_F(GuideTest, PicturesAreStretchedToTheWholeScreen) {
  // The picture is 9:8 and the screen 9:16, so filling it takes a factor of 2 across and 4 up;
  // keeping the proportions would leave the box short of the full height or wider than the screen.
  picture("a.png", 360, 320);
  CGuideUI* guide = show(CGuideUI::create(std::vector<std::string>{"a.png"}, nullptr, ""));
  ASSERT_EQ(pager(guide)->pageCount(), 1u);
  stage::Node* page = pager(guide)->page(0);
  EXPECT_EQ(page->tag(), 0) << "list pages are numbered from 0";
  ASSERT_EQ(page->childCount(), 1u);
  const stage::Rect box = page->children()[0]->worldBoundingBox();
  EXPECT_FLOAT_EQ(box.minX(), 0);
  EXPECT_FLOAT_EQ(box.minY(), 0);
  EXPECT_FLOAT_EQ(box.size.width, W);
  EXPECT_FLOAT_EQ(box.size.height, H);
}

TEST_F(GuideTest, TappingMovesOnePageOnAndTheLastPageEndsTheGuide) {
  for (const char* n : {"g/1.png", "g/2.png", "g/3.png"}) picture(n);
  CGuideUI* guide = show(CGuideUI::create("g", nullptr, "", "png"));
  // The last tap makes the end callback remove the guide; this reference keeps it alive for the
  // isVisible check after that.
  stage::RefPtr<CGuideUI> keep(guide);
  ASSERT_EQ(guide->pageCount(), 3);
  EXPECT_EQ(pager(guide)->page(0)->tag(), 1) << "folder pages are numbered from 1";
  EXPECT_EQ(pager(guide)->page(2)->tag(), 3);

  tap(300, 600);
  frames(30);
  EXPECT_EQ(guide->currentPage(), 1);
  EXPECT_EQ(highlightAt(guide), guide->dotPosition(1));
  EXPECT_FLOAT_EQ(pageLeft(guide, 1), 0) << "the second page fills the screen";

  tap(300, 600);
  frames(30);
  EXPECT_EQ(guide->currentPage(), 2);
  EXPECT_EQ(ends, 0);

  // No half second of waiting here: the end has to come within the two frames of the tap itself,
  // as there is no page left to scroll to.
  tap(300, 600);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(guide->isVisible());
  EXPECT_EQ(scene->childByName("GuideName"), nullptr) << "the owner removed it";
}

// Whatever the picture behind them, the dot of the page shown stands out more than any other dot.
TEST_F(GuideTest, TheCurrentPagesDotIsTheMostVisibleOnLightAndDarkPictures) {
  struct Background {
    const char* folder;
    unsigned char r, g, b;
  } backgrounds[] = {{"light", 242, 246, 253}, {"dark", 30, 39, 66}};
  // Reads one canvas pixel as red, green and blue. Surface rows run from the top while places
  // count from the bottom, so the dots at y = 64 are read in row 1280 - 1 - 64 = 1215. The pitch
  // is in bytes, hence the division by 4 for 32-bit pixels.
  auto pixel = [](stage::Vec2 at) {
    SDL_Surface* s = stage::Director::instance().canvas().frameSurface();
    const uint32_t v = static_cast<uint32_t*>(s->pixels)[int(H - 1 - at.y) * (s->pitch / 4) + int(at.x)];
    return std::array<int, 3>{int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)};
  };
  // The largest difference in any one channel: the light background against the dark one gives
  // 212, 207 and 187, so 212.
  auto contrast = [](std::array<int, 3> a, std::array<int, 3> b) {
    int most = 0;
    for (int i = 0; i < 3; ++i) most = std::max(most, std::abs(a[i] - b[i]));
    return most;
  };
  for (const auto& bg : backgrounds) {
    for (int i = 1; i <= 3; ++i)
      guidetest::writePng(folder.path() + "/" + bg.folder + "/" + std::to_string(i) + ".png", 36, 64, bg.r, bg.g, bg.b);
    CGuideUI* guide = show(CGuideUI::create(bg.folder, nullptr, "", "png"));
    stage::RefPtr<CGuideUI> keep(guide);
    for (int page : {0, 2}) {
      guide->scrollToPage(page);
      frames(30);
      // The pixels are read from the canvas, so it is drawn again once the page has settled.
      stage::Director::instance().draw(stage::Director::instance().canvas());
      // The dots are 45 apart, so 22 to the right of the first one is about halfway to the second,
      // where only the picture shows.
      const auto behind = pixel(guide->dotPosition(0) + stage::Vec2(22, 0));
      const int current = contrast(pixel(guide->dotPosition(page)), behind);
      for (int other = 0; other < 3; ++other) {
        if (other == page) continue;
        const int seen = contrast(pixel(guide->dotPosition(other)), behind);
        // The lead must be clear: if another dot differs from the picture by 60, the current one
        // must differ by more than 100.
        EXPECT_GT(current, seen + 40) << bg.folder << " page " << page << " dot " << other;
        // Made a std::string because comparing two char pointers would compare addresses, not
        // letters.
        if (bg.folder == std::string("light")) {
          EXPECT_GE(seen, 40) << "the other dots still show";
        }
      }
    }
    // Taken away by hand, as this guide never reached its end; otherwise it would still be in the
    // scene with the next background's guide.
    guide->removeFromParent();
  }
}

TEST_F(GuideTest, SwipingTurnsPagesBothWaysAndStopsAtTheEnds) {
  for (const char* n : {"s/1.png", "s/2.png"}) picture(n);
  CGuideUI* guide = show(CGuideUI::create("s", nullptr, "", "png"));
  swipe(600, 100);
  EXPECT_EQ(guide->currentPage(), 1);
  EXPECT_EQ(highlightAt(guide), guide->dotPosition(1));
  // Already on the last page: the same drag must leave the page where it is and, unlike a tap, not
  // end the guide.
  swipe(600, 100);
  EXPECT_EQ(guide->currentPage(), 1) << "no page after the last";
  EXPECT_FLOAT_EQ(pageLeft(guide, 1), 0);
  EXPECT_EQ(ends, 0) << "swiping never ends the guide";
  swipe(100, 600);
  EXPECT_EQ(guide->currentPage(), 0);
  EXPECT_EQ(highlightAt(guide), guide->dotPosition(0));
  // 40 of 720 points, too short to turn the page.
  swipe(300, 340);
  EXPECT_EQ(guide->currentPage(), 0) << "a short drag springs back";
  EXPECT_FLOAT_EQ(pageLeft(guide, 0), 0);
}

TEST_F(GuideTest, AFolderWithoutItsFirstPictureEndsAtOnce) {
  picture("empty/2.png");
  // Creation still gives a guide, with no pages, because folder numbering starts at 1 and only
  // 2.png exists. The end comes once the guide is shown, and after that the pointer must not be
  // used, since nothing here keeps the guide alive.
  CGuideUI* guide = CGuideUI::create("empty", nullptr, "", "png");
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->pageCount(), 0);
  show(guide);
  frames(1);
  EXPECT_EQ(ends, 1) << "an owner waiting for the end is released";
  // More frames must not report the end a second time.
  frames(5);
  EXPECT_EQ(ends, 1);
}

TEST_F(GuideTest, AListPageWithAMissingPictureIsAnEmptyPage) {
  picture("one.png");
  // Unlike a folder, a list keeps the place of a missing picture, so the page count still matches
  // the list and it takes two taps to reach the end.
  CGuideUI* guide = show(CGuideUI::create(std::vector<std::string>{"missing.png", "one.png"}, nullptr, ""));
  ASSERT_EQ(guide->pageCount(), 2);
  EXPECT_EQ(pager(guide)->page(0)->childCount(), 0u);
  EXPECT_EQ(pager(guide)->page(1)->childCount(), 1u);
  tap(300, 600);
  frames(30);
  tap(300, 600);
  EXPECT_EQ(ends, 1);
}

TEST_F(GuideTest, TouchesDoNotReachWhatLiesBehindTheGuide) {
  picture("t/1.png");
  int behind = 0;
  // A node as large as the screen, far below the guide's order of 9999. Its listener would count
  // and claim any touch that got through.
  stage::Node* under = stage::Node::create();
  under->setAnchor(0, 0);
  under->setSize(W, H);
  scene->addChild(under, 0);
  auto* listener = stage::listenTouches(under, false);
  listener->onBegan = [&](const stage::Touch&) {
    ++behind;
    return true;
  };
  show(CGuideUI::create("t", nullptr, "", "png"));
  tap(100, 100);
  EXPECT_EQ(behind, 0);
  // With a single page the tap ends the guide, which proves that the guide received the touch and
  // it was not simply lost.
  EXPECT_EQ(ends, 1);
}

}  // namespace
