// A writer process killed at a random moment, many times over: every time, the file holds a
// complete record, either the one that was there before or one the writer finished.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "framework/file_rd.h"
#include "profile_fixture.h"

#include "kill_writer_payload.h"

extern char** environ;

namespace {

class RecordFileKill : public ProfileDirTest {};

long numberOf(const std::string& payload) {
  long n = -1;
  if (std::sscanf(payload.c_str(), "n:%ld:", &n) != 1) return -1;
  return payload == killWriterPayload(n) ? n : -1;
}

// Whether a record numbered from firstNumber on appears in the file within a minute.
bool writerHasWritten(const std::string& path, long firstNumber) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < end) {
    CFileRD reader(path);
    std::string payload;
    if (reader.Read(payload) && numberOf(payload) >= firstNumber) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

TEST_F(RecordFileKill, AKilledWriterAlwaysLeavesACompleteRecord) {
  const std::string path = pathOf("killed.dat");
  {
    CFileRD file(path);
    const std::string first = killWriterPayload(0);
    ASSERT_TRUE(file.Write(first.data(), static_cast<int>(first.size()), false));
  }
  std::mt19937 random(20240601);
  std::uniform_int_distribution<int> delayMicros(0, 25000);
  long previous = 0;
  const int rounds = 120;
  for (int round = 1; round <= rounds; ++round) {
    const long firstNumber = round * 1000000L;
    const std::string firstArg = std::to_string(firstNumber);
    char* argv[] = {const_cast<char*>(KILL_WRITER_PATH), const_cast<char*>(path.c_str()),
                    const_cast<char*>(firstArg.c_str()), nullptr};
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, ready[0]);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, KILL_WRITER_PATH, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ready[1]);
    ASSERT_EQ(spawned, 0);
    char signal = 0;
    const ssize_t got = read(ready[0], &signal, 1);
    close(ready[0]);
    ASSERT_EQ(got, 1) << "the writer did not start in round " << round;
    // The kill must land while the writer is at work, however slowly a loaded machine lets it
    // start: the random wait begins once its first record is on file.
    ASSERT_TRUE(writerHasWritten(path, firstNumber)) << "the writer wrote nothing in round " << round;
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself in round " << round;

    CFileRD reader(path);
    std::string payload;
    ASSERT_TRUE(reader.Read(payload)) << "no complete record after round " << round;
    const long n = numberOf(payload);
    ASSERT_GE(n, 0) << "a mixed-up record after round " << round;
    // Either the record from before the round, or one this round's writer finished.
    ASSERT_TRUE(n == previous || (n >= firstNumber && n < firstNumber + 1000000L))
        << "round " << round << " found record " << n << ", before it was " << previous;
    previous = n;
  }
}

}  // namespace
