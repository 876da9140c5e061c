// Two starts on one data directory: the second is refused with a message and costs the first
// nothing; the directory is free again once the first ends, however it ends.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "driver_session.h"

// Handed to posix_spawn so that the child runs with this test's own environment.
extern char** environ;

namespace {

using tessera_test::DriverSession;

// A status of -1 means no exit code was obtained: the pipe or the spawn failed, or a signal ended
// the process. It matches neither 0 nor 4, so the tests fail on it.
struct Ended {
  int status = -1;
  std::string err;
};

// Runs build/tessera headless on the directory with an empty script, to its end.
Ended runToEnd(const std::string& dataDir, const std::string& locale) {
  std::vector<std::string> args = {DriverSession::binary(), "--headless", "--script", "/dev/null",
                                   "--data-dir", dataDir, "--locale", locale};
  // These pointers reach into the strings of args, so args must stay alive and unchanged until the
  // spawn. The null pointer ends the list.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int err[2];
  Ended out;
  if (pipe(err) != 0) return out;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end has to go before the read loop, or read would never see end
  // of file.
  close(err[1]);
  if (spawned != 0) {
    close(err[0]);
    return out;
  }
  // The pipe is drained before waitpid: a child blocked on a full pipe would never exit if waited
  // for first.
  char buf[4096];
  ssize_t n;
  while ((n = read(err[0], buf, sizeof buf)) > 0) out.err.append(buf, size_t(n));
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

TEST(SecondStart, IsRefusedWithAMessageAndTheFirstKeepsEverything) {
  DriverSession first({"--locale", "en_US"});
  first.keepDataDir();
  const std::string dir = first.dataDir();
  first.ok("setkv User_Gold int 1234");

  const Ended second = runToEnd(dir, "en_US");
  EXPECT_EQ(second.status, 4);
  EXPECT_NE(second.err.find("Tessera is already running with this data folder"), std::string::npos) << second.err;
  EXPECT_NE(second.err.find(dir), std::string::npos) << second.err;
  const Ended inChinese = runToEnd(dir, "zh_CN");
  EXPECT_EQ(inChinese.status, 4);
  EXPECT_NE(inChinese.err.find("已经在使用这个数据文件夹运行"), std::string::npos) << inChinese.err;

  // The first runs on as if nothing happened.
  EXPECT_EQ(first.kvInt("User_Gold"), 1234);
  first.ok("setkv User_Gold int 1300");
  first.send("quit");
  EXPECT_EQ(first.finish(), 0);

  // Reading 1300 rather than 1234 shows that a write made after both refusals was still stored.
  DriverSession after({"--locale", "en_US"}, dir);
  EXPECT_EQ(after.kvInt("User_Gold"), 1300);
  after.send("quit");
  EXPECT_EQ(after.finish(), 0);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

TEST(SecondStart, TheDirectoryIsFreeAgainAfterTheFirstIsKilled) {
  std::string dir;
  {
    DriverSession first({"--locale", "en_US"});
    first.keepDataDir();
    dir = first.dataDir();
    first.ok("setkv User_Gold int 77");
    // The refusal proves the directory was held, which gives the later status of 0 its meaning.
    EXPECT_EQ(runToEnd(dir, "en_US").status, 4);
    first.kill();
  }
  const Ended next = runToEnd(dir, "en_US");
  EXPECT_EQ(next.status, 0) << next.err;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

TEST(SecondStart, TheDataDirectoryIsPrivateToTheUser) {
  const std::string base = (std::filesystem::temp_directory_path() / "tessera-private-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, so it needs a writable buffer ending in a zero.
  std::vector<char> buf(base.begin(), base.end());
  buf.push_back(0);
  ASSERT_NE(mkdtemp(buf.data()), nullptr);
  const std::string root = buf.data();
  const std::string made = root + "/made/here";     // made by the app
  const std::string open = root + "/open";          // there before, open to everyone
  std::filesystem::create_directory(open);
  // Set separately because the umask trims the mode at creation: 022 would leave 0755.
  chmod(open.c_str(), 0777);
  for (const auto& dir : {made, open}) {
    SCOPED_TRACE(dir);
    EXPECT_EQ(runToEnd(dir, "en_US").status, 0);
    struct stat st {};
    ASSERT_EQ(stat(dir.c_str(), &st), 0);
    // The mask drops the file type bits: 040700 becomes 0700.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}

}  // namespace
