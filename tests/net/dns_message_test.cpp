// Building DNS queries and reading answers, including answers built to mislead the reader.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/dns_message.h"

namespace {
using Bytes = std::vector<uint8_t>;

Bytes bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A header: id 0x1234, the given flags and counts.
std::string header(uint16_t flags, uint16_t qd, uint16_t an) {
  std::string h;
  // Six 16-bit fields, high byte first: id, flags, question count and answer count, then the
  // authority and additional counts, which stay 0 here.
  for (uint16_t v : {uint16_t(0x1234), flags, qd, an, uint16_t(0), uint16_t(0)}) {
    h.push_back(char(v >> 8));
    h.push_back(char(v & 0xff));
  }
  return h;
}
// Each label follows its length byte and a 0 ends the name, then come type 1 and class 1. The
// explicit length 18 keeps the embedded zeros in the string. After the 12-byte header, the first
// record therefore starts at offset 30.
const std::string kQuestion = std::string("\x04test\x07tessera\x00\x00\x01\x00\x01", 18);
// An A record for the question's name (pointer to offset 12), TTL 60, 10.1.2.3.
const std::string kRecord = std::string("\xc0\x0c\x00\x01\x00\x01\x00\x00\x00\x3c\x00\x04\x0a\x01\x02\x03", 16);

// The expected id is fixed at 0x1234, the one header() writes. Tests that look only at the verdict
// can leave out the address list.
DnsAnswer analyse(const std::string& msg, std::vector<uint32_t>* out = nullptr) {
  std::vector<uint32_t> ignored;
  const Bytes b = bytes(msg);
  return AnalyseDNSData(b.data(), b.size(), 0x1234, out ? out : &ignored);
}
}  // namespace

TEST(DnsName, LabelFormAndItsLimits) {
  Bytes out;
  ASSERT_TRUE(ParseDomainName("rank.example.org", &out));
  // The literal is split after \x07 because the hex escape would otherwise swallow the "e" that
  // follows.
  EXPECT_EQ(out, bytes(std::string("\x04rank\x07" "example\x03org\x00", 18)));
  // Empty labels are refused at the start, middle and end, and 64 letters are one more than a
  // label may have.
  for (const std::string& bad : std::vector<std::string>{"", "a..b", ".a", "a.", std::string(64, 'x') + ".org"})
    EXPECT_FALSE(ParseDomainName(bad, &out)) << bad;
  // Labels of nine letters are fine by themselves, so the total of 263 characters, over the
  // 255-byte limit for a name, is what must be refused.
  std::string longName;
  while (longName.size() < 260) longName += "abcdefghi.";
  longName += "org";
  EXPECT_FALSE(ParseDomainName(longName, &out));
}

TEST(DnsQuery, HeaderAskForOneARecordWithRecursion) {
  const Bytes q = BuildDnsQuery(0xbeef, "test.tessera");
  ASSERT_EQ(q.size(), 12u + 14u + 4u);
  // The flags 0x0100 ask for recursion, and the question count is the only count that is not 0.
  EXPECT_EQ(Bytes(q.begin(), q.begin() + 12), bytes(std::string("\xbe\xef\x01\x00\x00\x01\x00\x00\x00\x00\x00\x00", 12)));
  EXPECT_EQ(Bytes(q.end() - 4, q.end()), bytes(std::string("\x00\x01\x00\x01", 4)));
  EXPECT_TRUE(BuildDnsQuery(1, "a..b").empty());
}

TEST(DnsAnswerReader, ReadsEveryARecordAndSkipsOthers) {
  // A CNAME first (its data a compressed name), then two A records.
  const std::string cname = std::string("\xc0\x0c\x00\x05\x00\x01\x00\x00\x00\x3c\x00\x05\x02" "cn\xc0\x0c", 17);
  const std::string second = std::string("\xc0\x0c\x00\x01\x00\x01\x00\x00\x00\x3c\x00\x04\x0a\x09\x09\x09", 16);
  std::vector<uint32_t> got;
  // The count of 3 includes the CNAME, whose 5 data bytes must be stepped over by their length to
  // reach the A records.
  ASSERT_EQ(analyse(header(0x8180, 1, 3) + kQuestion + cname + kRecord + second, &got), DnsAnswer::Ok);
  ASSERT_EQ(got.size(), 2u);
  // Addresses come out in message order and in network byte order, the form inet_addr returns.
  EXPECT_EQ(got[0], inet_addr("10.1.2.3"));
  EXPECT_EQ(got[1], inet_addr("10.9.9.9"));
}

TEST(DnsAnswerReader, RefusalsAndEmptyAnswersGiveNoAddress) {
  // The low four bits of the flags are the response code: 5 is a refusal, with a verdict of its
  // own, and 3 is an unknown name.
  EXPECT_EQ(analyse(header(0x8185, 1, 0) + kQuestion), DnsAnswer::Refused);
  EXPECT_EQ(analyse(header(0x8183, 1, 0) + kQuestion), DnsAnswer::Failed);  // no such name
  // Code 0 with no records still counts as a failure, as does an answer holding just a CNAME
  // below.
  EXPECT_EQ(analyse(header(0x8180, 1, 0) + kQuestion), DnsAnswer::Failed);
  const std::string onlyCname = std::string("\xc0\x0c\x00\x05\x00\x01\x00\x00\x00\x3c\x00\x02\xc0\x0c", 14);
  EXPECT_EQ(analyse(header(0x8180, 1, 1) + kQuestion + onlyCname), DnsAnswer::Failed);
}

TEST(DnsAnswerReader, AnswersToSomethingElseAreNotOurs) {
  std::string other = header(0x8180, 1, 1) + kQuestion + kRecord;
  other[1] = 0x35;
  EXPECT_EQ(analyse(other), DnsAnswer::WrongId);
  // The id matches here, but the top flag bit that marks a response is clear, and this gets the
  // same verdict as a foreign id.
  EXPECT_EQ(analyse(header(0x0100, 1, 1) + kQuestion + kRecord), DnsAnswer::WrongId);  // a query, echoed
}

TEST(DnsAnswerReader, HostileAnswersAreRefusedWhole) {
  // What is appended to this starts at offset 30, or 0x1e, so a name of c0 1e points at itself,
  // while c0 ff points to 255, past the 46 bytes of that message.
  const std::string ok = header(0x8180, 1, 1) + kQuestion;
  struct Case {
    const char* what;
    std::string message;
  } cases[] = {
      {"shorter than a header", std::string("\x12\x34\x81\x80\x00", 5)},
      {"more answers counted than present", header(0x8180, 1, 3) + kQuestion + kRecord},
      {"more questions counted than present", header(0x8180, 9, 1) + kQuestion + kRecord},
      {"record cut in its fixed part", ok + kRecord.substr(0, 8)},
      {"record data cut short", ok + kRecord.substr(0, 14)},
      {"data length past the end", ok + std::string("\xc0\x0c\x00\x01\x00\x01\x00\x00\x00\x3c\xff\xff\x0a\x01\x02\x03", 16)},
      {"A record with 6 data bytes", ok + std::string("\xc0\x0c\x00\x01\x00\x01\x00\x00\x00\x3c\x00\x06\x0a\x01\x02\x03\x04\x05", 18)},
      {"pointer past the end", ok + std::string("\xc0\xff\x00\x01\x00\x01\x00\x00\x00\x3c\x00\x04\x0a\x01\x02\x03", 16)},
      {"pointer to itself", ok + std::string("\xc0\x1e\x00\x01\x00\x01\x00\x00\x00\x3c\x00\x04\x0a\x01\x02\x03", 16)},
      {"pointer cut after its first byte", ok + std::string("\xc0", 1)},
      {"label past the end", ok + std::string("\x3f" "abc", 4)},
      {"reserved label kind", ok + std::string("\x80\x00\x00\x01\x00\x01\x00\x00\x00\x3c\x00\x04\x0a\x01\x02\x03", 16)},
  };
  for (const auto& c : cases) EXPECT_EQ(analyse(c.message), DnsAnswer::Malformed) << c.what;

  // Two names pointing at each other: each jump must land before the name it continues.
  std::string loop = header(0x8180, 0, 1);
  // With no question counted, the answer's name starts right after the header, so its very first
  // pointer already leads forward.
  loop += std::string("\x01" "a\xc0\x10", 4);  // offset 12: "a", then on at 16 ...
  loop += std::string("\x01" "b\xc0\x0c", 4);  // offset 16: "b" then back to 12
  loop += std::string("\xc0\x10\x00\x01\x00\x01\x00\x00\x00\x3c\x00\x04\x0a\x01\x02\x03", 16);
  EXPECT_EQ(analyse(loop), DnsAnswer::Malformed);
}

TEST(DnsAnswerReader, SkipsNamesByLabelsOrPointer) {
  const Bytes msg = bytes(std::string("\x03" "abc\x00\x01x\xc0\x00", 9));
  size_t pos = 0;
  ASSERT_TRUE(SkipDotted(msg.data(), msg.size(), &pos));
  // One length byte, three letters and the closing 0 make 5 bytes.
  EXPECT_EQ(pos, 5u);
  ASSERT_TRUE(SkipDotted(msg.data(), msg.size(), &pos));
  // A pointer ends the name, so the position moves past its two bytes and not to its target: 5 + 2
  // + 2 = 9.
  EXPECT_EQ(pos, 9u);
  EXPECT_FALSE(SkipDotted(msg.data(), msg.size(), &pos));  // nothing left
}
