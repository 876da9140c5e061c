/*
 * Pins down what jsonread::parse accepts, what it refuses and what it leaves behind. Texts are
 * built or listed in tables, parsed into a RapidJSON document, and then the result, the document
 * and the error text are checked together. A refusal has to leave the document null, even when it
 * held a value before. Numbers are compared bit by bit, so a lost sign of zero or a last digit
 * that is off counts as a failure.
 */
#include "util/json_reader.h"

#include <gtest/gtest.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace {

// The innermost array is empty and counts as a level: a depth of 2 gives "[[]]".
std::string nestedArrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The number in the middle is not a level of its own: with a limit of 1, {"a":1} is read and
// {"a":{"a":1}} is refused.
std::string nestedObjects(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "{\"a\":";
  text += "1";
  return text + std::string(depth, '}');
}

// The writer has no JSON form for infinity or NaN and writes nothing for them by default, so
// callers pass finite values.
std::string written(double value) {
  rapidjson::StringBuffer out;
  rapidjson::Writer<rapidjson::StringBuffer> writer(out);
  writer.Double(value);
  return out.GetString();
}

TEST(JsonReader, NestingUpToTheLimitReadsAndOneLevelMoreIsRefused) {
  struct Case {
    const char* what;
    // A function and not a finished text, because each row needs two: one exactly at the limit and
    // one a level deeper.
    std::string (*text)(int);
    int maxDepth;
  } cases[] = {
      {"arrays", nestedArrays, jsonread::kMaxDepth},
      {"objects", nestedObjects, jsonread::kMaxDepth},
      {"arrays, own limit", nestedArrays, 3},
      {"objects, own limit", nestedObjects, 1},
  };
  for (const Case& c : cases) {
    jsonread::Options options;
    options.maxDepth = c.maxDepth;
    rapidjson::Document doc;
    std::string error;
    EXPECT_TRUE(jsonread::parse(c.text(c.maxDepth), doc, &error, options)) << c.what << ": " << error;
    EXPECT_FALSE(doc.IsNull()) << c.what;

    // The same document is used again while it still holds the good result, so the null below
    // proves that a refusal clears it.
    EXPECT_FALSE(jsonread::parse(c.text(c.maxDepth + 1), doc, &error, options)) << c.what;
    EXPECT_TRUE(doc.IsNull()) << c.what;
    // rfind with position 0 is a "starts with" test; what follows the level count is left open.
    EXPECT_EQ(error.rfind("nested deeper than " + std::to_string(c.maxDepth) + " levels", 0), 0u)
        << c.what << ": " << error;
  }
}

TEST(JsonReader, AMillionLevelsAreRefusedWithoutExhaustingTheStack) {
  // The third text never closes its arrays. It must still fail for its depth, which shows that
  // reading stops on the way down and not at the end of the text.
  for (const std::string& text : {nestedArrays(1'000'000), nestedObjects(1'000'000),
                                  std::string(1'000'000, '[')}) {
    rapidjson::Document doc;
    std::string error;
    EXPECT_FALSE(jsonread::parse(text, doc, &error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
    EXPECT_TRUE(doc.IsNull());
  }
}

TEST(JsonReader, EveryWrittenDoubleReadsBackTheSame) {
  // The first one reads back different without full precision; the others sit at the edges of
  // the doubles (smallest subnormal, smallest normal, largest).
  const double edges[] = {1.7777777777777679e22, 0.1, 5e-324, 2.2250738585072014e-308,
                          1.7976931348623157e308, -123456.78901234567, 9007199254740993.0};
  auto check = [](double value) {
    const std::string text = "[" + written(value) + "]";
    rapidjson::Document doc;
    ASSERT_TRUE(jsonread::parse(text, doc)) << text;
    ASSERT_TRUE(doc[0].IsNumber()) << text;
    double back = doc[0].GetDouble();
    // Compares the bytes because == would take -0.0 and 0.0 for the same number.
    EXPECT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text << " read back as " << written(back);
  };
  for (double v : edges) check(v);
  // And a spread over every exponent: bit patterns drawn at random, the finite ones kept.
  std::mt19937_64 bits(20270104);
  int checked = 0;
  while (checked < 20000) {
    uint64_t b = bits();
    double v;
    std::memcpy(&v, &b, sizeof v);
    // Patterns for infinity and NaN are passed over without being counted, so 20000 real values
    // are checked.
    if (!std::isfinite(v)) continue;
    check(v);
    ++checked;
    // An ASSERT inside check only leaves the lambda, so the loop has to stop by itself or it could
    // report thousands of failures.
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(JsonReader, NumbersReadAsWhatTheySayAndKeepTheirKind) {
  // The smallest subnormal is about 4.94e-324 and half of it about 2.47e-324, so 2e-324 rounds
  // down to zero and 3e-324 up to 5e-324.
  struct Case {
    const char* text;
    double value;
    bool integer;  // kept as an integer of 64 bits or fewer
  } cases[] = {
      // A zero with a large negative exponent came back as a large number.
      {"0E-077", 0.0, false},
      {"0.0e-23", 0.0, false},
      {"-0.000e-50", -0.0, false},
      {"1e-400", 0.0, false},  // below the smallest double: zero, as ever
      {"2e-324", 0.0, false},
      {"3e-324", 5e-324, false},
      {"1797693134862315807e290", 1.797693134862315807e308, false},
      {"-0", 0.0, true},
      {"4294967295", 4294967295.0, true},
      {"-9223372036854775808", -9223372036854775808.0, true},
      {"18446744073709551615", 18446744073709551615.0, true},
      {"18446744073709551616", 18446744073709551616.0, false},  // past 64 bits: a double
  };
  for (const Case& c : cases) {
    rapidjson::Document doc;
    std::string error;
    ASSERT_TRUE(jsonread::parse(std::string("[") + c.text + "]", doc, &error)) << c.text << ": " << error;
    const rapidjson::Value& v = doc[0];
    // Both kinds are asked for because the ends of the range fit only one each:
    // -9223372036854775808 is no Uint64 and 18446744073709551615 is no Int64.
    EXPECT_EQ(v.IsInt64() || v.IsUint64(), c.integer) << c.text;
    const double got = v.GetDouble();
    // Tells the zeros apart: "-0" is read as an integer, which has no sign of zero, while
    // "-0.000e-50" stays a double and keeps it.
    EXPECT_EQ(std::memcmp(&got, &c.value, sizeof got), 0) << c.text << " read as " << written(got);
  }
  EXPECT_TRUE([] {
    rapidjson::Document doc;
    jsonread::parse("[4294967295, -2147483648, 2147483648]", doc);
    return doc[0].IsUint() && !doc[0].IsInt() && doc[1].IsInt() && doc[2].IsInt64() && !doc[2].IsInt();
  }());
  // The last of these has one power of ten more than the largest value accepted in the table
  // above, 1797693134862315807e290.
  for (const char* tooBig : {"[1e309]", "[1e400]", "[-1797693134862315807e291]"}) {
    rapidjson::Document doc;
    std::string error;
    EXPECT_FALSE(jsonread::parse(tooBig, doc, &error)) << tooBig;
    EXPECT_NE(error.find("Number too big"), std::string::npos) << tooBig << ": " << error;
  }
}

TEST(JsonReader, HandWrittenFilesMayHaveCommentsAndTrailingCommasButNotBrokenText) {
  const std::string relaxed = "{\"a\": [1, 2,], // two\n \"b\": 3,}";
  rapidjson::Document doc;
  std::string error;
  EXPECT_FALSE(jsonread::parse(relaxed, doc, &error));
  EXPECT_EQ(error.rfind("not valid JSON at line 1 (offset ", 0), 0u) << error;

  jsonread::Options handWritten;
  handWritten.handWritten = true;
  ASSERT_TRUE(jsonread::parse(relaxed, doc, &error, handWritten)) << error;
  // "b" stands on the line after the comment, so reading it shows that the comment ended at the
  // line break.
  EXPECT_EQ(doc["b"].GetInt(), 3);

  // Text drawn on screen must be UTF-8 in a hand-written file; a save keeps whatever bytes it has.
  const std::string badUtf8 = "[\"\xff\xfe\"]";
  EXPECT_FALSE(jsonread::parse(badUtf8, doc, &error, handWritten));
  EXPECT_TRUE(jsonread::parse(badUtf8, doc, &error));
}

TEST(JsonReader, ARefusalSaysWhereAndLeavesNoDocument) {
  using namespace std::string_view_literals;
  struct Case {
    std::string_view text;
    const char* error;
  } cases[] = {
      {""sv, "not valid JSON at line 1 (offset 0): The document is empty."},
      {"{\"a\":1,\n\"b\" 2}"sv, "not valid JSON at line 2 (offset 12): Missing a colon after a name of object member."},
      {"[1] [2]"sv, "not valid JSON at line 1 (offset 4): The document root must not be followed by other values."},
  };
  for (const Case& c : cases) {
    rapidjson::Document doc;
    // Gives the document a value first, otherwise the null check below would pass without parse
    // doing anything.
    doc.SetObject();
    std::string error;
    EXPECT_FALSE(jsonread::parse(c.text, doc, &error)) << c.text;
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(doc.IsNull());
  }
}

}  // namespace
