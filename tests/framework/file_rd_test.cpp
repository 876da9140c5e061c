/*
 * Checks record files at byte level and through CFileRD, in the fixture's profile folder. A plain
 * record is a four-byte little-endian length, the payload and the end mark "over"; a scrambled one
 * carries an eight-byte marker after the length. Write puts a record on file at once, while
 * Write_v2 queues it for a writer thread, and Flush, WaitForQueued or destruction make queued
 * records land. Readers in this process are given the newest queued record, so tests about the
 * file itself parse its raw bytes with record_bytes.
 */
#include "framework/file_rd.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <chrono>
#include <string>
#include <thread>

#include "platform/settings.h"
#include "profile_fixture.h"
#include "record_bytes.h"

namespace {

class RecordFile : public ProfileDirTest {
 protected:
  // The settings are shared by the whole process, and a test here changes the key byte. The copy
  // is taken after the base set-up, so it includes whatever that step put in the settings.
  void SetUp() override {
    ProfileDirTest::SetUp();
    saved_ = platform::settings();
  }
  void TearDown() override {
    platform::setSettings(saved_);
    ProfileDirTest::TearDown();
  }
  // Looked up at each call, so it follows a key byte changed in the middle of a test.
  static unsigned char key() { return static_cast<unsigned char>(platform::settings().recordKeyByte); }

  static std::string readAll(CFileRD& file, bool* ok = nullptr) {
    // Both outputs start with values Read must overwrite: a failed read has to leave a null buffer
    // and length 0, not the caller's old contents. The made-up pointer is never dereferenced.
    void* buffer = reinterpret_cast<void*>(1);
    int length = -1;
    bool read = file.Read(&buffer, &length);
    if (ok != nullptr) *ok = read;
    if (!read) {
      EXPECT_EQ(buffer, nullptr);
      EXPECT_EQ(length, 0);
      return "";
    }
    EXPECT_EQ(static_cast<char*>(buffer)[length], '\0');  // closed for use as text
    // The explicit length keeps NUL bytes inside the payload: "a\0b\0c" stays five bytes instead
    // of ending after the first.
    std::string out(static_cast<char*>(buffer), static_cast<size_t>(length));
    // A successful Read hands the buffer to the caller, who gives it back here; the pointer is
    // cleared so that it cannot be used again.
    CFileRD::ReleaseBuff(&buffer);
    EXPECT_EQ(buffer, nullptr);
    return out;
  }

  platform::Settings saved_;
};

TEST_F(RecordFile, ConstructionCreatesAnEmptyFileThatHoldsNoRecord) {
  CFileRD file("save.dat");
  EXPECT_EQ(file.path(), pathOf("save.dat"));
  EXPECT_TRUE(std::filesystem::exists(pathOf("save.dat")));
  bool ok = true;
  readAll(file, &ok);
  EXPECT_FALSE(ok);
  int length = -1;
  EXPECT_FALSE(file.getConfigLength(length));
  EXPECT_EQ(length, 0);
}

TEST_F(RecordFile, WritesExactlyTheRecordBytes) {
  const std::string payload = "{\"level\":3,\"time\":125}";
  {
    CFileRD file("plain.dat");
    ASSERT_TRUE(file.Write(payload.data(), static_cast<int>(payload.size()), false));
    int length = 0;
    EXPECT_TRUE(file.getConfigLength(length));
    EXPECT_EQ(length, static_cast<int>(payload.size()));
  }
  // The payload has 22 bytes, so the plain file is 4 + 22 + 4 = 30 bytes long.
  EXPECT_EQ(fileBytes("plain.dat"), record_bytes::build(payload, false, key()));

  {
    CFileRD file("scrambled.dat");
    ASSERT_TRUE(file.Write(payload.data(), static_cast<int>(payload.size()), true));
  }
  const std::string bytes = fileBytes("scrambled.dat");
  EXPECT_EQ(bytes, record_bytes::build(payload, true, key()));
  EXPECT_EQ(bytes.find("level"), std::string::npos);  // the payload is not in the clear
  // The marker fills bytes 4 to 11 and includes its closing NUL, hence the string built with an
  // explicit length of 8.
  EXPECT_EQ(bytes.substr(4, 8), std::string("encrypt\0", 8));
}

TEST_F(RecordFile, ReadsRecordsWrittenByAnotherWriter) {
  struct Case {
    const char* what;
    std::string payload;
    bool scrambled;
    std::string trailing;  // left behind by an older, longer record
  } cases[] = {
      {"plain", "hello record", false, ""},
      {"scrambled", "secret \x01\x02 bytes", true, ""},
      {"binary with NULs", std::string("a\0b\0c", 5), false, ""},
      {"one byte", "x", false, ""},
      {"three bytes", "abc", false, ""},
      {"one byte scrambled", "y", true, ""},
      {"leftovers after the end mark", "short", false, "ER RECORD THAT WAS LONGERover"},
      {"leftovers after a scrambled one", "s2", true, std::string(100, 'z')},
  };
  for (const Case& c : cases) {
    // The end mark counts only where the length puts it. For "short" that is offset 4 + 5 = 9; the
    // leftovers also end in "over", so searching for the last mark would return too much.
    writeFileBytes("other.dat", record_bytes::build(c.payload, c.scrambled, key()) + c.trailing);
    // Construction must leave an existing file as it is; the record written above is still to be
    // read.
    CFileRD file("other.dat");
    bool ok = false;
    EXPECT_EQ(readAll(file, &ok), c.payload) << c.what;
    EXPECT_TRUE(ok) << c.what;
    std::string s;
    EXPECT_TRUE(file.Read(s)) << c.what;
    EXPECT_EQ(s, c.payload) << c.what;
  }
}

TEST_F(RecordFile, BothFormsRoundTripAndTheKeyByteIsASetting) {
  platform::Settings s = platform::settings();
  s.recordKeyByte = 0xA7;
  platform::setSettings(s);
  const std::string payload(3000, 'q');
  CFileRD file("both.dat");
  // This order covers the change from scrambled to plain and back on one object, so no form may
  // stick from the write before.
  for (bool scramble : {true, false, true}) {
    ASSERT_TRUE(file.Write(payload.data(), static_cast<int>(payload.size()), scramble));
    EXPECT_EQ(readAll(file), payload);
    record_bytes::Parsed p = record_bytes::parse(fileBytes("both.dat"), 0xA7);
    EXPECT_TRUE(p.ok);
    EXPECT_EQ(p.scrambled, scramble);
    EXPECT_EQ(p.payload, payload);
  }
}

TEST_F(RecordFile, DamagedOrImplausibleRecordsReadAsNoRecord) {
  // 4 + 14 + 4 = 22 bytes. Cutting this to 10 leaves the length and only six of the 14 payload
  // bytes.
  const std::string good = record_bytes::build("payload intact", false, key());
  std::string badEnd = good;
  badEnd[badEnd.size() - 1] = 'R';
  // The lengths cover both ends of the range: -8 must not pass as a small size, and 0x7FFFFFF0
  // plus the 16 bytes of length, marker and end mark would exceed a signed 32-bit int.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"end mark damaged, payload intact", badEnd},
      {"no end mark", good.substr(0, good.size() - 4)},
      {"payload cut short", good.substr(0, 10)},
      {"only the length", record_bytes::le32(5)},
      {"zero length", record_bytes::le32(0) + "over"},
      {"negative length", record_bytes::le32(-8) + "abcdefghover"},
      {"absurd length", record_bytes::le32(0x7FFFFFF0) + "abcdover"},
      {"length longer than the file", record_bytes::le32(40) + "abcdover"},
      {"marker but short payload", record_bytes::le32(20) + std::string("encrypt\0", 8) + "abcover"},
  };
  for (const Case& c : cases) {
    writeFileBytes("bad.dat", c.bytes);
    CFileRD file("bad.dat");
    bool ok = true;
    readAll(file, &ok);
    EXPECT_FALSE(ok) << c.what;
    int length = -1;
    // The length is reported only for a whole record: with a damaged end mark the first four bytes
    // still say 14, yet the answer is false and 0.
    EXPECT_FALSE(file.getConfigLength(length)) << c.what;
    EXPECT_EQ(length, 0) << c.what;
  }
}

TEST_F(RecordFile, ALongerRecordReplacesAShorterOneAndBack) {
  CFileRD file("grow.dat");
  const std::string longer(500, 'L');
  ASSERT_TRUE(file.Write("short", 5, false));
  ASSERT_TRUE(file.Write(longer.data(), static_cast<int>(longer.size()), false));
  EXPECT_EQ(readAll(file), longer);
  ASSERT_TRUE(file.Write("tiny", 4, true));
  EXPECT_EQ(readAll(file), "tiny");
  CFileRD other("grow.dat");  // a second object sees what the first wrote
  EXPECT_EQ(readAll(other), "tiny");
}

TEST_F(RecordFile, QueuedWritesLandAndCollapse) {
  CFileRD file("queued.dat");
  for (int i = 0; i < 1000; ++i) {
    std::string payload = "record " + std::to_string(i);
    // The payload string dies at the end of each pass while its record may still be waiting, so
    // the queue cannot rely on the caller's memory. The last pass, 999, is odd and therefore
    // scrambled.
    file.Write_v2(payload.data(), static_cast<int>(payload.size()), i % 2 == 1);
  }
  ASSERT_TRUE(file.Flush());
  EXPECT_EQ(readAll(file), "record 999");
  EXPECT_TRUE(record_bytes::parse(fileBytes("queued.dat"), key()).scrambled);
  // A thousand queued records do not cost a thousand writes.
  EXPECT_GE(file.writeCount(), 1);
  // How many records collapse depends on thread timing, so the count is bounded rather than exact.
  EXPECT_LT(file.writeCount(), 500);
}

TEST_F(RecordFile, TheWriterThreadWritesWithoutAFlush) {
  CFileRD file("background.dat");
  file.Write_v2("later", 5, false);
  std::string seen;
  // Polls for about five seconds at most, 500 waits of 10 ms, and stops as soon as the record is
  // seen.
  for (int i = 0; i < 500 && seen != "later"; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    file.Read(seen);
  }
  EXPECT_EQ(seen, "later");
}

TEST_F(RecordFile, DestroyingTheFileWritesTheQueuedRecordInItsOwnForm) {
  {
    CFileRD file("pending.dat");
    file.Write_v2("kept at exit", 12, true);
  }
  record_bytes::Parsed p = record_bytes::parse(fileBytes("pending.dat"), key());
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.payload, "kept at exit");
  EXPECT_TRUE(p.scrambled);
}

TEST_F(RecordFile, ANewerRecordIsNeverReplacedByAnOlderQueuedOne) {
  CFileRD file("order.dat");
  file.Write_v2("older, queued", 13, false);
  ASSERT_TRUE(file.Write("newer, at once", 14, false));
  // Gives the older record its last chance to land; it must have been dropped by the direct write.
  file.Flush();
  EXPECT_EQ(readAll(file), "newer, at once");
}

// A large record keeps the writer thread busy long enough for another object on the same file
// to look at it before the record has landed.
TEST_F(RecordFile, EveryObjectOnAFileSeesTheNewestQueuedRecord) {
  CFileRD writer("shared.sodu");
  ASSERT_TRUE(writer.Write("the old game", 12, false));
  // 24 << 20 is 25,165,824 bytes.
  const std::string big(24 << 20, 'n');
  writer.Write_v2(big.data(), static_cast<int>(big.size()), false);
  writer.Write_v2("new game", 8, true);
  {
    CFileRD reader("shared.sodu");
    int length = 0;
    EXPECT_TRUE(reader.getConfigLength(length));
    // 8 is the length of "new game"; 12 would be the record on file and 25,165,824 the one being
    // written.
    EXPECT_EQ(length, 8);
    EXPECT_EQ(readAll(reader), "new game");
  }
  // A record queued empty is no record for any reader, before and after it lands.
  writer.Write_v2("", 0, false);
  bool ok = true;
  CFileRD reader("shared.sodu");
  readAll(reader, &ok);
  EXPECT_FALSE(ok);
  // An empty record still counts as settled, so Flush answers true.
  ASSERT_TRUE(writer.Flush());
  readAll(reader, &ok);
  EXPECT_FALSE(ok);
}

TEST_F(RecordFile, RemovingAFileDropsWhatIsQueuedForIt) {
  CFileRD game("4_1_0.sodu");
  const std::string big(24 << 20, 'g');
  game.Write_v2(big.data(), static_cast<int>(big.size()), false);
  game.Write_v2("last move", 9, false);
  EXPECT_TRUE(CFileRD::Remove("4_1_0.sodu"));
  bool ok = true;
  // The constructor creates the file again after the removal, but empty, so there is still no
  // record to read.
  CFileRD list("4_1_0.sodu");
  readAll(list, &ok);
  EXPECT_FALSE(ok);
  // Neither the big record under way nor the move queued behind it may bring the removed game
  // back.
  game.Flush();
  readAll(list, &ok);
  EXPECT_FALSE(ok);
  // What is handed in after the removal counts again.
  game.Write_v2("new puzzle", 10, false);
  // The reader was built before this record was queued and still finds it: the lookup happens at
  // each read, not at construction.
  EXPECT_EQ(readAll(list), "new puzzle");
  ASSERT_TRUE(game.Flush());
  EXPECT_TRUE(record_bytes::parse(fileBytes("4_1_0.sodu"), key()).ok);
}

// What another process reads: the bytes on file, not the queued record this one is given.
TEST_F(RecordFile, WaitingForQueuedRecordsPutsEveryPathsNewestOnFile) {
  CFileRD game("slow.sodu");
  CFileRD config("config.dat");
  const std::string big(24 << 20, 'w');
  game.Write_v2(big.data(), static_cast<int>(big.size()), false);  // keeps the writer busy
  game.Write_v2("newest move", 11, true);
  config.Write_v2("newest config", 13, false);
  // A wait of zero only asks whether everything has landed. The call is static and covers the
  // queued records of both files.
  EXPECT_FALSE(CFileRD::WaitForQueued(std::chrono::milliseconds(0))) << "the big record cannot have landed yet";
  ASSERT_TRUE(CFileRD::WaitForQueued(std::chrono::seconds(60)));
  record_bytes::Parsed p = record_bytes::parse(fileBytes("slow.sodu"), key());
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.payload, "newest move");
  EXPECT_EQ(record_bytes::parse(fileBytes("config.dat"), key()).payload, "newest config");
  // A removal settles a path too: nothing is left to wait for.
  game.Write_v2(big.data(), static_cast<int>(big.size()), false);
  EXPECT_TRUE(CFileRD::Remove("slow.sodu"));
  // Remove cannot leave the big write counted as pending, or this zero wait would answer false.
  EXPECT_TRUE(CFileRD::WaitForQueued(std::chrono::milliseconds(0)));
}

TEST_F(RecordFile, ARecordWrittenByAnotherObjectIsNotReplacedByAnOlderQueuedOne) {
  CFileRD queued("race.sodu");
  const std::string big(24 << 20, 'q');
  queued.Write_v2(big.data(), static_cast<int>(big.size()), false);  // being written
  queued.Write_v2("older, queued", 13, false);                         // waits its turn
  {
    CFileRD direct("race.sodu");
    // Order is kept per path, not per object: this write is newer than both records queued through
    // the other object and has to outlast them.
    ASSERT_TRUE(direct.Write("newer, at once", 14, false));
  }
  // Flush answers true although the queued record was overtaken and never became the final
  // content.
  ASSERT_TRUE(queued.Flush());
  CFileRD reader("race.sodu");
  EXPECT_EQ(readAll(reader), "newer, at once");
}

TEST_F(RecordFile, AFailedWriteAnswersFalseAndKeepsTheOldRecord) {
  CFileRD file("full.dat");
  ASSERT_TRUE(file.Write("old record", 10, false));
  // A file-size limit makes the write of the new record fail part-way.
  struct sigaction ignore {}, before {};
  // Going over the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
  // the write call fails with an error instead.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &before);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // The old record takes 4 + 10 + 4 = 18 bytes and fits; the new one needs 4,104. Only the soft
  // limit is lowered, so the process may raise it again.
  small.rlim_cur = 64;
  setrlimit(RLIMIT_FSIZE, &small);
  const std::string big(4096, 'B');
  const bool wrote = file.Write(big.data(), static_cast<int>(big.size()), false);
  // The limit holds for every file the process writes, so it is lifted before any check can print,
  // and before the signal gets its old handling back.
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &before, nullptr);
  EXPECT_FALSE(wrote);
  EXPECT_EQ(readAll(file), "old record");
  // The new record is built in a file beside the old one, which is why the old one survives; a
  // failed write must also clear that file away.
  EXPECT_FALSE(std::filesystem::exists(pathOf("full.dat.tmp")));
}

TEST_F(RecordFile, AnUnwritablePlaceAnswersFalse) {
  CFileRD file(dir_ + "/no/such/folder/file.dat");
  EXPECT_FALSE(file.Write("x", 1, false));
  bool ok = true;
  readAll(file, &ok);
  EXPECT_FALSE(ok);
  // A folder standing where the file should be: the rename fails.
  std::filesystem::create_directory(pathOf("taken.dat"));
  CFileRD taken("taken.dat");
  EXPECT_FALSE(taken.Write("x", 1, false));
  EXPECT_FALSE(file.Write(nullptr, 3, false));
  EXPECT_FALSE(file.Write("x", -1, false));
}

}  // namespace
