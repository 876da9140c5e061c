// Line breaking of wrapped labels: the font library's breaks, moved where they would begin a line
// with closing punctuation or small kana or end one with an opening bracket; and, through the real
// system font, that the breaks reproduce the library's own wrapping pixel for pixel.
#include "stage/line_breaks.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "stage/font_cache.h"
#include "stage/text_wrap.h"

namespace {

using stage::joinLines;
using stage::wrapLineStarts;

// Every code point as wide as the next: `width` of them fit on a line.
std::string wrapped(const std::string& text, int width, bool rules = true) {
  std::string joined = joinLines(text, wrapLineStarts(text, [width](size_t) { return width; }, rules));
  for (auto& c : joined)
    if (c == '\n') c = '|';
  return joined;
}

TEST(LineBreaks, BreaksMoveBackSoNoLineBeginsOrEndsAgainstTheRules) {
  struct Case {
    const char* text;
    int width;
    const char* library;  // where the font library alone breaks
    const char* kept;     // with the line rules
  } cases[] = {
      {"あいうえおかきくけこ", 5, "あいうえお|かきくけこ", "あいうえお|かきくけこ"},
      {"盤面をひとつ埋めます。", 10, "盤面をひとつ埋めます|。", "盤面をひとつ埋めま|す。"},
      {"あいうえお、かき", 5, "あいうえお|、かき", "あいうえ|お、かき"},
      {"あいうえお）かき", 5, "あいうえお|）かき", "あいうえ|お）かき"},
      {"あいうえお」かき", 5, "あいうえお|」かき", "あいうえ|お」かき"},
      {"すごいですね！ね", 6, "すごいですね|！ね", "すごいです|ね！ね"},
      {"なんですかね？ね", 6, "なんですかね|？ね", "なんですか|ね？ね"},
      {"ハイスコアー達成", 5, "ハイスコア|ー達成", "ハイスコ|アー達成"},
      {"ちょっとまってね", 5, "ちょっとま|ってね", "ちょっと|まってね"},
      {"ゲームのルールを読みます", 4, "ゲームの|ルールを|読みます", "ゲームの|ルールを|読みます"},
      {"キャッシュクリア", 4, "キャッシ|ュクリア", "キャッ|シュクリ|ア"},
      // An opening bracket goes down to what it opens.
      {"あいう（えおか", 4, "あいう（|えおか", "あいう|（えおか"},
      {"これは「宝箱」です", 4, "これは「|宝箱」で|す", "これは|「宝箱」|です"},
      {"あいうえ『お』", 5, "あいうえ『|お』", "あいうえ|『お』"},
      // Several in a row move back together.
      {"あいう」。かき", 4, "あいう」|。かき", "あい|う」。か|き"},
      {"あいう（「えお", 5, "あいう（「|えお", "あいう|（「えお"},
      // Chinese keeps the same rules.
      {"我们今天去公园，好吗", 7, "我们今天去公园|，好吗", "我们今天去公|园，好吗"},
      {"请点击《开始》按钮", 4, "请点击《|开始》按|钮", "请点击|《开始》|按钮"},
      // A line is never emptied: a run of closers that cannot move stays where it is.
      {"。。。。。。", 3, "。。。|。。。", "。。。|。。。"},
      // Breaks at blanks and newlines are the library's, rules or not.
      {"one two three", 6, "one|two|three", "one|two|three"},
      {"はい いいえ。", 5, "はい|いいえ。", "はい|いいえ。"},
      {"あい\nうえおかき。", 5, "あい|うえおかき|。", "あい|うえおか|き。"},
      {"", 5, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wrapped(c.text, c.width, false), c.library) << c.text << " at " << c.width;
    EXPECT_EQ(wrapped(c.text, c.width), c.kept) << c.text << " at " << c.width;
  }
}

TEST(LineBreaks, BytesThatAreNoUtf8AreCharactersOfTheirOwn) {
  const std::string text = "\xff\xe3\x81\x82\xe3\x80\x82\xe3\x81";  // a stray byte, あ, 。, a cut-off sequence
  for (int width = 1; width < 6; ++width) {
    const auto starts = wrapLineStarts(text, [width](size_t) { return width; });
    ASSERT_FALSE(starts.empty());
    EXPECT_EQ(starts.front(), 0u);
    for (size_t i = 1; i < starts.size(); ++i) EXPECT_GT(starts[i], starts[i - 1]);
    EXPECT_LT(starts.back(), text.size());
  }
}

// The system font, as labels draw it.
class FontWrap : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0);
    font_ = stage::openFont(stage::FontKey{"", 28, false, 0});
    if (!font_) GTEST_SKIP() << "no system font (fonts-noto-cjk)";
    TTF_SetFontWrappedAlign(font_, TTF_WRAPPED_ALIGN_LEFT);
  }
  static SDL_Surface* render(const std::string& text, int width) {
    return TTF_RenderUTF8_Blended_Wrapped(font_, text.c_str(), SDL_Color{255, 255, 255, 255}, Uint32(width));
  }
  // Left-aligned, the library's picture spans the wrap width (cutting off what a last glyph hangs
  // over it) and the own lines' picture the widest line: the same lines show the same pixels.
  static bool sameLines(SDL_Surface* library, SDL_Surface* own) {
    if (!library || !own || own->h != library->h || library->format->format != own->format->format ||
        library->format->BytesPerPixel != 4)
      return false;
    const int common = std::min(own->w, library->w);
    for (int y = 0; y < own->h; ++y) {
      const auto* a = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(library->pixels) + y * library->pitch);
      const auto* b = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(own->pixels) + y * own->pitch);
      if (std::memcmp(a, b, size_t(common) * 4) != 0) return false;
      for (int x = common; x < library->w; ++x)
        if ((a[x] & library->format->Amask) != 0) return false;
    }
    return own->w <= library->w + 2;
  }
  static inline TTF_Font* font_ = nullptr;
};

const std::vector<std::string> kTexts = {
    "盤面の空いたマスをひとつ埋めます。コインを使ってすぐに使う",
    "「宝箱」を開けると、コインがもらえます！もう一度遊びますか？",
    "トレイのブロックを新しいものに替えます。ハイスコアー、ちょっとだけ",
    "每天第一次分享可获得金币奖励，快去分享给好友吧！（每天一次）",
    "请点击《开始》按钮，选择难度后开始游戏。",
    "Share with your friends and get gold once a day.",
    "Tap two cells to swap them\nthen tap Done to check your answer",
    "テキスト with mixed 文字 and words、そして句読点。",
};

TEST_F(FontWrap, TheLibrarysBreaksAreReproducedPixelForPixel) {
  for (const auto& text : kTexts) {
    for (int width = 90; width <= 520; width += 43) {
      const std::string lines = joinLines(text, wrapLineStarts(text, stage::fontFitCount(font_, text, width), false));
      SDL_Surface* library = render(text, width);
      SDL_Surface* own = render(lines, 0);
      EXPECT_TRUE(sameLines(library, own)) << text << " at " << width << " as\n" << lines;
      SDL_FreeSurface(library);
      SDL_FreeSurface(own);
    }
  }
}

// The code point at a byte offset of UTF-8 text.
char32_t codePointAt(const std::string& text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const int n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  char32_t c = n == 1 ? lead : lead & (0x3F >> (n - 1));
  for (int i = 1; i < n; ++i) c = (c << 6) | (static_cast<unsigned char>(text[at + size_t(i)]) & 0x3F);
  return c;
}

size_t codePoints(const std::string& text, size_t begin, size_t end) {
  size_t n = 0;
  for (size_t i = begin; i < end; ++i) n += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
  return n;
}

TEST_F(FontWrap, KeptLinesFitTheWidthAndKeepTheRules) {
  int moved = 0;
  for (const auto& text : kTexts) {
    for (int width = 90; width <= 520; width += 43) {
      const stage::FitCount fits = stage::fontFitCount(font_, text, width);
      const auto starts = wrapLineStarts(text, fits);
      const bool same = starts == wrapLineStarts(text, fits, false);
      const stage::WrappedText drawn = stage::wrapForDrawing(font_, text, width);
      // The library draws the text itself unless a break had to move.
      EXPECT_EQ(drawn.text, same ? text : joinLines(text, starts)) << text << " at " << width;
      EXPECT_EQ(drawn.wrapWidth, same ? width : 0);
      moved += !same;
      for (size_t i = 0; i < starts.size(); ++i) {
        const size_t end = i + 1 < starts.size() ? starts[i + 1] : text.size();
        EXPECT_LE(codePoints(text, starts[i], end), size_t(std::max(1, fits(starts[i])))) << text << " at " << width;
        if (i == 0 || text[starts[i] - 1] == ' ' || text[starts[i] - 1] == '\n') continue;
        EXPECT_FALSE(stage::mayNotStartLine(codePointAt(text, starts[i]))) << text << " at " << width;
      }
    }
  }
  EXPECT_GT(moved, 0) << "no width of these texts needed a break moved";
}

}  // namespace
