/*
 * Checks how CConfigFileParser finds a key's value in a text file of key=value lines. The fixture
 * gives each test a temporary folder of its own and a path in it; a test writes the file, builds a
 * parser on the path and asks for keys, mostly through a caller's buffer with its size. The file
 * does not exist until write() is called, which the test for a missing file doesn't do.
 */
#include "util/config_file_parser.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

class ConfigFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/tessera-config-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    path_ = dir_ + "/app.cfg";
  }
  // The file goes first because rmdir removes only an empty folder. Where a test wrote no file,
  // the remove simply fails and its result is ignored.
  void TearDown() override {
    std::remove(path_.c_str());
    rmdir(dir_.c_str());
  }
  // The stream is a temporary that closes at the end of the statement, so the text is complete
  // before a parser reads it. Binary mode keeps line ends such as \r\n exactly as given.
  void write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }

  std::string dir_;
  std::string path_;
};

TEST_F(ConfigFile, KeysAndValuesAreTrimmed) {
  // Semicolons are trimmed like blanks at both ends of key and value: "3;" gives 3, and "; semi ;
  // = ;x;" gives the key semi with the value x. A line starting with # is no pair even if it holds
  // an equals sign.
  write("# a comment = not a pair\n"
        "  version = 3;\n"
        "\tname\t=\tTessera \r\n"
        "no pair on this line\n"
        "= nothing\n"
        "path=/a=b\n"
        "version = 4\n"
        "empty =\n"
        "; semi ; = ;x;\n"
        "#hidden = 1\n"
        "last=end");
  CConfigFileParser parser(path_);
  // The result is 0 for found and -1 for not found; the checks fold every nonzero return into -1,
  // so the exact failure code is not fixed here.
  struct Case {
    const char* key;
    int result;
    const char* value;
  } cases[] = {
      {"version", 0, "3"},   // the first line with the key wins
      {"name", 0, "Tessera"},
      {"path", 0, "/a=b"},   // split at the first '='
      {"empty", 0, ""},
      {"semi", 0, "x"},
      {"last", 0, "end"},    // no line end at the end of the file
      {"hidden", -1, ""},
      {"#hidden", -1, ""},
      {"absent", -1, ""},
      {"", -1, ""},
  };
  for (const auto& c : cases) {
    char buffer[64] = "";
    int rc = parser.GetValueByKey(c.key, buffer, sizeof buffer);
    EXPECT_EQ(rc == 0 ? 0 : -1, c.result) << c.key;
    if (c.result == 0) {
      EXPECT_STREQ(buffer, c.value) << c.key;
    }
    // Every call scans from the start again.
    char again[64] = "";
    EXPECT_EQ(parser.GetValueByKey(c.key, again, sizeof again) == 0 ? 0 : -1, c.result) << c.key;
  }
}

TEST_F(ConfigFile, ValueMustFitWithRoomToSpare) {
  write("code = 12345\n");
  CConfigFileParser parser(path_);
  char buffer[16];
  std::strcpy(buffer, "old");
  // Six bytes would hold 12345 and its terminator, but the parser wants length + 1 to be less than
  // the size, so 7 is the smallest that works. A refused call leaves the old text in place.
  EXPECT_NE(parser.GetValueByKey("code", buffer, 6), 0);  // 5 + 1 is not below 6
  EXPECT_STREQ(buffer, "old");
  EXPECT_EQ(parser.GetValueByKey("code", buffer, 7), 0);
  EXPECT_STREQ(buffer, "12345");
  std::string s;
  EXPECT_EQ(parser.GetValueByKey(std::string("code"), s), 0);
  EXPECT_EQ(s, "12345");
}

// The return value cannot tell a missing file from a found key, since both give 0. A caller sees
// the difference only by what it put in the buffer beforehand.
TEST_F(ConfigFile, MissingFileAnswersZeroAndLeavesTheBuffer) {
  CConfigFileParser parser(dir_ + "/absent.cfg");
  char buffer[16] = "untouched";
  EXPECT_EQ(parser.GetValueByKey("version", buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "untouched");
}

TEST_F(ConfigFile, LongLinesAreCutIntoPiecesOfAtMost127Characters) {
  // The rest of a long line is read as a line of its own; the pair after it is still found.
  std::string longValue(200, 'v');
  write("long = " + longValue + "\nafter = yes\n");
  CConfigFileParser parser(path_);
  char buffer[256] = "";
  ASSERT_EQ(parser.GetValueByKey("long", buffer, sizeof buffer), 0);
  // "long = " takes 7 characters of the first piece, which leaves 127 - 7 = 120 of the 200 v's for
  // the value. The other 80 become a line without an equals sign and are passed over.
  EXPECT_EQ(std::strlen(buffer), static_cast<size_t>(CConfigFileParser::kMaxLine - 7));
  EXPECT_EQ(parser.GetValueByKey("after", buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "yes");
}

// Four threads make 200 lookups each on one parser, every one with its own buffer. Mistakes are
// added up in an atomic counter and checked once, after all threads have been joined.
TEST_F(ConfigFile, SeveralThreadsReadTheSameParser) {
  write("a = 1\nb = 2\nc = 3\n");
  CConfigFileParser parser(path_);
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      const char* keys[] = {"a", "b", "c"};
      const char* values[] = {"1", "2", "3"};
      for (int i = 0; i < 200; ++i) {
        char buffer[8] = "";
        // Adding t shifts the starting key, so neighbouring threads ask for different keys at the
        // same step: at i = 0, thread 0 asks for a and thread 1 for b.
        int k = (i + t) % 3;
        if (parser.GetValueByKey(keys[k], buffer, sizeof buffer) != 0 || std::strcmp(buffer, values[k]) != 0)
          wrong.fetch_add(1);
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
