/*
 * Pins down the text helpers for formatting, splitting, replacing, joining, UTF-8 and GBK handling
 * and number parsing, mostly with tables of input and expected result. Helpers with a status
 * return 0 or -1 and hand the result back through an argument. What a failure leaves in that
 * argument differs: PUB_Split empties it and the number parsers don't touch it, so the tests fill
 * it with a marker first.
 */
#include "util/pub_string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(PubStrformat, FormatsLikePrintf) {
  EXPECT_EQ(PUB_strformat("%s%d", "kvl_shareurl", 1), "kvl_shareurl1");
  EXPECT_EQ(PUB_strformat("%d-%d", 11, 20), "11-20");
  EXPECT_EQ(PUB_strformat("plain"), "plain");
  EXPECT_EQ(PUB_strformat("%s", ""), "");
}

TEST(PubStrformat, OutputMuchLongerThanTheFormatIsComplete) {
  // The first attempt has room for twice the format; this needs several times more, and the
  // second attempt must see the same arguments again.
  std::string big(10000, 'x');
  // The format has 10 characters, so the first attempt has room for 20, while the result is 20006
  // long.
  std::string out = PUB_strformat("<%s|%d|%s>", big.c_str(), 42, big.c_str());
  EXPECT_EQ(out, "<" + big + "|42|" + big + ">");
  // Eight characters from a format of four is exactly twice its length, the edge where the
  // terminator decides whether the first attempt is enough.
  EXPECT_EQ(PUB_strformat("%08d", 7), "00000007");
}

struct SplitCase {
  const char* text;
  const char* separator;
  int result;
  std::vector<std::string> pieces;
};

TEST(PubSplit, CasesTable) {
  // Each separator found adds one piece, so ",a," gives three, two of them empty. Empty text, an
  // empty separator and null are refused with -1 and no pieces, whereas text without the separator
  // comes back whole.
  const SplitCase cases[] = {
      {"a,,b", ",", 0, {"a", "", "b"}},
      {"abc", ",", 0, {"abc"}},
      {",a,", ",", 0, {"", "a", ""}},
      {"a::b::c", "::", 0, {"a", "b", "c"}},
      {"a:b", "::", 0, {"a:b"}},
      {"ab", "abc", 0, {"ab"}},
      {"1|2|3|", "|", 0, {"1", "2", "3", ""}},
      {"", ",", -1, {}},
      {"abc", "", -1, {}},
      {nullptr, ",", -1, {}},
      {"abc", nullptr, -1, {}},
  };
  for (const SplitCase& c : cases) {
    // The leftover entry shows that old content is cleared, also when the call fails.
    std::vector<std::string> out = {"left over"};
    // Null is swapped for a word because a null char pointer must not be streamed.
    EXPECT_EQ(PUB_Split(c.text, c.separator, out), c.result)
        << (c.text ? c.text : "(null)") << " / " << (c.separator ? c.separator : "(null)");
    EXPECT_EQ(out, c.pieces) << (c.text ? c.text : "(null)");
  }
}

TEST(PubStrreplace, ReplacesTheFirstOccurrenceOnly) {
  // A match at position 0 must not be taken for no match, which the first row checks. An empty
  // search text changes nothing, although a plain find would report it at position 0.
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    const char* expected;
  } cases[] = {
      {"%d gold", "%d", "300", "300 gold"},  // at the very start
      {"a-b-c", "-", "+", "a+b-c"},
      {"abc", "x", "y", "abc"},
      {"abc", "abc", "", ""},
      {"abc", "", "y", "abc"},
      {"tail end", "end", "END!", "tail END!"},
  };
  for (const auto& c : cases) EXPECT_EQ(PUB_strreplace(c.text, c.from, c.to), c.expected) << c.text;
}

TEST(PubVecto2str, JoinsWithTheSeparator) {
  EXPECT_EQ(PUB_vecto2str({"1", "2", "3"}, ","), "1,2,3");
  EXPECT_EQ(PUB_vecto2str({"only"}, ","), "only");
  EXPECT_EQ(PUB_vecto2str({}, ","), "");
  EXPECT_EQ(PUB_vecto2str({"a", "", "b"}, "|"), "a||b");
  EXPECT_EQ(PUB_vecto2str({"a", "b"}, ", "), "a, b");
}

TEST(PubGetUTF8Length, CountsBytesOfTheFirstCharacters) {
  // The literal is split before b because a hex escape takes in every hex digit that follows, and
  // b is one.
  const std::string mixed = "a\xE4\xB8\xAD\xF0\x9F\x98\x80" "b";  // a, 中, an emoji, b
  // n counts characters and the result counts bytes: in mixed they take 1, 3, 4 and 1, so n = 2
  // gives 4 and n = 3 gives 8. Counting ends before the first malformed sequence, and the bytes up
  // to there are returned.
  struct Case {
    std::string text;
    int n;
    int bytes;
  } cases[] = {
      {mixed, 0, 0},
      {mixed, 1, 1},
      {mixed, 2, 4},
      {mixed, 3, 8},
      {mixed, 4, 9},
      {mixed, 100, 9},                               // shorter than n: the whole text
      {"\xC3\xA9t\xC3\xA9", 2, 3},                   // é t
      {"ab\xFF" "cd", 5, 2},                         // stops at a byte that starts nothing
      {"a\xE4\xB8", 3, 1},                           // a cut sequence at the end
      {"a\x80z", 3, 1},                              // a lone continuation byte
      {"\xC0\x80x", 2, 0},                           // an overlong form
  };
  for (const auto& c : cases) EXPECT_EQ(PUB_getUTF8Length(c.text, c.n), c.bytes) << c.n;
  // The cast chooses the overload that takes a pointer; null counts as empty text.
  EXPECT_EQ(PUB_getUTF8Length(static_cast<const char*>(nullptr), 3), 0);
}

TEST(PubGBKToUTF8, ConvertsChineseText) {
  const char gbk[] = "\xD6\xD0\xCE\xC4 ok";  // 中文 ok
  char buffer[64];
  ASSERT_EQ(PUB_GBKToUTF8(gbk, buffer, sizeof buffer), 0);
  // Each of the two Chinese characters grows from two bytes in GBK to three in UTF-8, so a buffer
  // sized by the input can be too small.
  EXPECT_STREQ(buffer, "\xE4\xB8\xAD\xE6\x96\x87 ok");
  EXPECT_EQ(PUB_GBKToUTF8(gbk), "\xE4\xB8\xAD\xE6\x96\x87 ok");
}

TEST(PubGBKToUTF8, FailsCleanlyWhenTheResultDoesNotFitOrTheInputIsBad) {
  char buffer[4];
  // Filled with z so that the zero found afterwards must have been written by the failing call,
  // which leaves an empty string and no half-converted text.
  std::memset(buffer, 'z', sizeof buffer);
  EXPECT_EQ(PUB_GBKToUTF8("\xD6\xD0\xCE\xC4", buffer, sizeof buffer), -1);  // needs 6 + 1 bytes
  EXPECT_EQ(buffer[0], '\0');
  char big[16];
  EXPECT_EQ(PUB_GBKToUTF8("\xD6", big, sizeof big), -1);  // half a character
  EXPECT_EQ(PUB_GBKToUTF8(nullptr, big, sizeof big), -1);
  // This form has no status, so a failed conversion and an empty input look the same to the
  // caller.
  EXPECT_EQ(PUB_GBKToUTF8("\xD6"), "");
}

TEST(PubAtoi, CasesTable) {
  // Empty text and a lone minus count as 0, not as errors, while a plus sign, blanks and trailing
  // characters are refused. Both ends of the int range are accepted and one step past the top is
  // not. The minimum is written as -2147483647 - 1 because 2147483648 does not fit an int literal.
  struct Case {
    const char* text;
    int result;
    int value;
  } cases[] = {
      {"0", 0, 0},         {"42", 0, 42},         {"-15", 0, -15},      {"-", 0, 0},
      {"", 0, 0},          {"007", 0, 7},         {"12a", -1, 0},       {"a12", -1, 0},
      {"+5", -1, 0},       {" 5", -1, 0},         {"5 ", -1, 0},        {"1.5", -1, 0},
      {"--1", -1, 0},      {"1-", -1, 0},         {"2147483647", 0, 2147483647},
      {"-2147483648", 0, -2147483647 - 1},        {"2147483648", -1, 0},
      {"99999999999999999999", -1, 0},
  };
  for (const auto& c : cases) {
    // The marker must survive every refused text, so a caller can put a default in the variable
    // before the call.
    int out = 12345;
    EXPECT_EQ(PUB_atoi(c.text, out), c.result) << c.text;
    EXPECT_EQ(out, c.result == 0 ? c.value : 12345) << c.text;
  }
  int out = 9;
  EXPECT_EQ(PUB_atoi(nullptr, out), -1);
  EXPECT_EQ(out, 9);
}

TEST(PubAtof, CasesTable) {
  // Digits may be missing before the point but not after it: .5 is accepted and 1. is not.
  // Exponents, a comma and a plus sign are refused, and empty text or a lone minus gives 0, as
  // with PUB_atoi. The value in a row with -1 is never compared.
  struct Case {
    const char* text;
    int result;
    float value;
  } cases[] = {
      {"1.5", 0, 1.5f},   {"-1.5", 0, -1.5f}, {"3", 0, 3.f},     {".5", 0, 0.5f},  {"-.25", 0, -0.25f},
      {"0.125", 0, 0.125f}, {"1.", -1, 0},    {"1.2.3", -1, 0},  {"1e5", -1, 0},   {"abc", -1, 0},
      {"1,5", -1, 0},     {" 1", -1, 0},      {"+1", -1, 0},     {"-", 0, 0.f},    {"", 0, 0.f},
      {"12.000000000000000000000000001", 0, 12.f},
  };
  for (const auto& c : cases) {
    float out = 77.f;
    EXPECT_EQ(PUB_atof(c.text, out), c.result) << c.text;
    // A refused text must leave the marker 77 in place; accepted ones are compared with the small
    // tolerance of EXPECT_FLOAT_EQ.
    EXPECT_FLOAT_EQ(out, c.result == 0 ? c.value : 77.f) << c.text;
  }
  float out = 1.f;
  EXPECT_EQ(PUB_atof(nullptr, out), -1);
}

}  // namespace
