// Char-map labels: which cell of the strip each character uses and where it is drawn.
#include <gtest/gtest.h>

#include "stage/char_map_label.h"
#include "stage/layer.h"
#include "stage_fixture.h"

namespace stage::testing {
namespace {

class CharMap : public StageTest {
 protected:
  // A strip of `cols` x `rows` cells of 20 x 30, cell i filled with grey level 10 * (i + 1).
  static void makeStrip(const std::string& name, int cols, int rows) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, cols * 20, rows * 30, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int i = 0; i < cols * rows; ++i) {
      // Cells count from left to right, then down: in a strip of 2 columns, cell 3 lies at column
      // 1, row 1.
      SDL_Rect r{(i % cols) * 20, (i / cols) * 30, 20, 30};
      // The grey level identifies the cell in a drawn pixel. It fits a byte for up to 25 cells,
      // the last having level 250.
      uint8_t v = uint8_t(10 * (i + 1));
      SDL_FillRect(s, &r, SDL_MapRGBA(s->format, v, v, v, 255));
    }
    TextureCache::instance().add(name, Texture::createFromSurface(s, name));
  }
  void TearDown() override {
    // Tests register strips of different widths under the same name, so the cache is emptied
    // between them.
    TextureCache::instance().clear();
    StageTest::TearDown();
  }
};

// The cell is the character's code minus that of the start character: '3' is cell 3 at x = 60, ':'
// is cell 10 at x = 200, and ';' would be cell 11 of an 11-cell strip.
TEST_F(CharMap, CellsFollowTheCharacterCodeFromTheStartCharacter) {
  makeStrip("strip.png", 11, 1);  // '0'..'9' and ':'
  CharMapLabel* l = CharMapLabel::create("12:05", "strip.png", 20, 30, '0');
  EXPECT_EQ(l->size(), Size(100, 30));
  Rect r;
  ASSERT_TRUE(l->glyphRect('3', r));
  EXPECT_EQ(r, Rect(60, 0, 20, 30));
  ASSERT_TRUE(l->glyphRect(':', r));
  EXPECT_EQ(r, Rect(200, 0, 20, 30));
  EXPECT_FALSE(l->glyphRect('/', r)) << "before the start character";
  EXPECT_FALSE(l->glyphRect(';', r)) << "past the end of the strip";
  EXPECT_EQ(l->glyphPlace(2), Rect(40, 0, 20, 30));
  l->setSpacing(-4);
  // Spacing applies between characters only, so five of them have four gaps: 100 - 16 = 84. The
  // third glyph starts at 2 * (20 - 4) = 32.
  EXPECT_EQ(l->size().width, 5 * 20 - 4 * 4);
  EXPECT_EQ(l->glyphPlace(2), Rect(32, 0, 20, 30));
}

TEST_F(CharMap, StripsOfSeveralRowsAndOtherStartCharacters) {
  makeStrip("grid.png", 2, 3);
  CharMapLabel* l = CharMapLabel::create("ACF", "grid.png", 20, 30, 'A');
  Rect r;
  ASSERT_TRUE(l->glyphRect('D', r));
  EXPECT_EQ(r, Rect(20, 30, 20, 30));
  ASSERT_TRUE(l->glyphRect('F', r));
  EXPECT_EQ(r, Rect(20, 60, 20, 30));
  EXPECT_FALSE(l->glyphRect('G', r));
}

TEST_F(CharMap, DrawsEachGlyphInItsPlaceAndSkipsUnknownCharacters) {
  makeStrip("strip.png", 10, 1);
  // The red background has no green, so the green channel alone tells a grey glyph from an empty
  // place.
  scene()->addChild(LayerColor::create(Color4B(255, 0, 0, 255)), -1);
  CharMapLabel* l = CharMapLabel::create("3x9", "strip.png", 20, 30, '0');
  l->setAnchor(Vec2(0, 0));
  l->setPosition(100, 100);
  scene()->addChild(l);
  draw();
  EXPECT_EQ(pixel(110, 115).g, 40);   // '3' is cell 3
  EXPECT_EQ(pixel(130, 115).g, 0);    // 'x' has no cell: background shows
  // 'x' draws nothing but still takes up its 20 pixels, so '9' starts at 140 and not at 120.
  EXPECT_EQ(pixel(150, 115).g, 100);  // '9'
  l->setText("0");
  EXPECT_EQ(l->size(), Size(20, 30));
}

TEST_F(CharMap, MissingStripKeepsTheLayout) {
  CharMapLabel* l = CharMapLabel::create("123", "no/such/strip.png", 30, 43, '0');
  // The size comes from the cell measures passed to create(), 3 * 30 by 43, so a layout holds even
  // without its picture.
  EXPECT_EQ(l->size(), Size(90, 43));
  Rect r;
  EXPECT_FALSE(l->glyphRect('1', r));
  scene()->addChild(l);
  draw();
}

}  // namespace
}  // namespace stage::testing
