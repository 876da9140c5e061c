// Which server texts count as UTF-8.
#include "framework/online/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

TEST(Utf8Text, OnlyWellFormedSequencesPass) {
  const struct {
    std::string text;
    bool valid;
  } cases[] = {
      {"", true},
      {"plain text", true},
      {"好玩的数独 ナンプレ", true},
      {"\xF0\x9F\x98\x80", true},                 // U+1F600
      {"\xF4\x8F\xBF\xBF", true},                 // U+10FFFF, the last
      {std::string("a\0b", 3), true},
      {"\x80", false},                            // a continuation byte first
      {"\xC0\xAF", false},                        // an overlong '/'
      {"\xE0\x80\xAF", false},                    // the same in three bytes
      {"\xED\xA0\x80", false},                    // a surrogate
      {"\xF4\x90\x80\x80", false},                // above U+10FFFF
      {"\xE4\xB8", false},                        // cut short
      {"\xE4\xB8" "a", false},                    // a plain byte where a continuation belongs
      {"\xFF", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ns_common::isValidUtf8(c.text), c.valid) << c.text;
}
