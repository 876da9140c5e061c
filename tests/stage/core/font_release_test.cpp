// Fonts of a scene that was left: closed once the scene is gone, opened again when a label asks,
// so a long session holds the fonts of the screen it shows, not of every screen it showed.
#include <gtest/gtest.h>

#include <string>

#include "stage/font_cache.h"
#include "stage/label.h"
#include "stage_fixture.h"

namespace stage::testing {
namespace {

class FontRelease : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    ASSERT_FALSE(Label::systemFontPath().empty()) << "fonts-noto-cjk is needed";
    // Whatever earlier tests opened: the first pass ages it, the second closes it.
    closeFontsUnusedSinceLastSceneChange();
    closeFontsUnusedSinceLastSceneChange();
    ASSERT_EQ(openFontCount(), 0u);
  }
  // A scene with a label of each size.
  static Scene* sceneWith(std::initializer_list<int> sizes) {
    Scene* s = Scene::create();
    float y = 200;
    for (int size : sizes) {
      Label* l = Label::create("Gold 金币 ゴールド", float(size));
      l->setPosition(360, y += 150);
      s->addChild(l);
    }
    return s;
  }
  static void show(Scene* s) {
    Director::instance().replaceScene(s);
    frames(2);
    draw();
  }
};

TEST_F(FontRelease, TheLeftScenesFontsCloseAndALabelThatAsksAgainDrawsAsBefore) {
  Scene* first = sceneWith({21, 33, 21});
  // A label of the first scene kept past its scene, as a toast over both might be.
  RefPtr<Label> kept(Label::create("12345", 27));
  first->addChild(kept.get());
  const Size firstSize = kept->size();
  ASSERT_GT(firstSize.width, 0);
  show(first);
  EXPECT_EQ(openFontCount(), 3u) << "one font per size, shared by the labels";

  kept->removeFromParent();
  show(sceneWith({45}));
  EXPECT_EQ(openFontCount(), 1u) << "only the shown scene's font stays open";

  // Its font was closed; the label asks again and measures as before.
  kept->setText("67890");
  kept->setText("12345");
  EXPECT_EQ(kept->size().width, firstSize.width);
  EXPECT_EQ(kept->size().height, firstSize.height);

  // However often the player goes back and forth, the open fonts stay those of two screens at most.
  for (int round = 0; round < 6; ++round) {
    show(sceneWith({21, 33, 22 + round}));
    EXPECT_LE(openFontCount(), 3u + 2u);
    show(sceneWith({45}));
    EXPECT_LE(openFontCount(), 3u);
  }
}

// A change with nothing drawn in text keeps no font at all, and a scene still running keeps
// the fonts it asks for between changes.
TEST_F(FontRelease, AFontInUseBetweenChangesStays) {
  Scene* game = sceneWith({30});
  show(game);
  Label* clock = Label::create("00:00", 38);
  game->addChild(clock);
  for (int second = 1; second <= 3; ++second) {
    clock->setText("00:0" + std::to_string(second));
    frames(60);
  }
  EXPECT_EQ(openFontCount(), 2u);
  show(Scene::create());
  // The clock's font was asked for since the change before: it waits for the next change.
  EXPECT_LE(openFontCount(), 2u);
  show(Scene::create());
  EXPECT_EQ(openFontCount(), 0u);
}

}  // namespace
}  // namespace stage::testing
