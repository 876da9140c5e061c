/*
 * Checks a frame codec through its bytes: a length prefix, a payload scrambled with a 32-bit key,
 * and a command header inside the payload. Small vectors are scrambled or encoded, undone with the
 * same key and compared with the input. Length limits and fixed-size text fields are tested apart
 * from the frames.
 */
#include "net/frame/kvl_frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

namespace {

TEST(KvlFrame, TenBytesXorTwoWordsAndInvertAll) {
  std::vector<uint8_t> p(10);
  std::iota(p.begin(), p.end(), uint8_t{1});
  const uint32_t key = 0x11223344u;
  auto s = p;
  kvlframe::scramble(s, key);
  // Words 0 and 1 are XORed (little-endian) then inverted; bytes 8 and 9 are only inverted.
  const uint8_t k[4] = {0x44, 0x33, 0x22, 0x11};
  // For i = 0: 1 ^ 0x44 is 0x45, inverted 0xBA. The outer cast drops the high bits that ~ sets
  // after promotion to int.
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(s[i], uint8_t(~(p[i] ^ k[i % 4]))) << i;
  EXPECT_EQ(s[8], uint8_t(~p[8]));
  EXPECT_EQ(s[9], uint8_t(~p[9]));
  kvlframe::unscramble(s, key);
  EXPECT_EQ(s, p);
}

TEST(KvlFrame, EncodePrefixesTheUnscrambledLength) {
  const std::vector<uint8_t> p = {1, 2, 3, 4, 5};
  const auto wire = kvlframe::encode(p, kvlframe::kDefaultKey);
  ASSERT_EQ(wire.size(), 9u);
  // The prefix is read before any unscrambling, so it must be readable without the key.
  EXPECT_EQ(kvlframe::getU32(wire.data()), 5u);
  std::vector<uint8_t> back(wire.begin() + 4, wire.end());
  kvlframe::unscramble(back, kvlframe::kDefaultKey);
  EXPECT_EQ(back, p);
}

TEST(KvlFrame, HeaderRoundTripAndShortPayload) {
  const uint8_t body[3] = {9, 8, 7};
  const auto p = kvlframe::commandPayload(11, kvlframe::kDirectionReply, body);
  ASSERT_EQ(p.size(), 15u);
  const auto h = kvlframe::readHeader(p);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->zero, 0);
  EXPECT_EQ(h->version, 1);
  EXPECT_EQ(h->direction, kvlframe::kDirectionReply);
  EXPECT_EQ(h->command, 11u);
  EXPECT_EQ(h->bodyLength, 3u);
  // The header takes 12 bytes (15 less the 3 of the body), so 11 are refused.
  EXPECT_FALSE(kvlframe::readHeader(std::span<const uint8_t>(p.data(), 11)));
}

TEST(KvlFrame, LengthLimits) {
  struct Case { int32_t n; bool ok; } cases[] = {{0, false}, {-1, false}, {1, true}, {1 << 20, true}, {(1 << 20) + 1, false}};
  for (auto c : cases) EXPECT_EQ(kvlframe::lengthAcceptable(c.n, kvlframe::kDefaultMaxPayload), c.ok) << c.n;
}

TEST(KvlFrame, TextFieldsAreCutAndPadded) {
  uint8_t field[8];
  std::memset(field, 0xAA, sizeof field);
  kvlframe::putText(field, sizeof field, "abcdefghijk");
  EXPECT_EQ(kvlframe::getText(field, sizeof field), "abcdefg");
  EXPECT_EQ(field[7], 0);
  kvlframe::putText(field, sizeof field, "ab");
  // The shorter text must also clear the "cdefg" left by the call before.
  for (size_t i = 2; i < sizeof field; ++i) EXPECT_EQ(field[i], 0);
  EXPECT_EQ(kvlframe::getText(field, sizeof field), "ab");
}

}  // namespace
