// What the programs and the run script say of themselves: versions, and the run script's usage
// without building or starting anything.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

// Standard output of a shell command, and its exit status.
std::string output(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n = 0;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int s = pclose(p);
  if (status) *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  return out;
}

TEST(CommandLine, BothProgramsTellTheirVersion) {
  const std::string bin = TESSERA_BINARY_DIR;
  const std::regex version(R"(\d+\.\d+\.\d+\n)");
  for (const char* program : {"tessera", "tessera-server"}) {
    int status = -1;
    const std::string said = output("'" + bin + "/" + program + "' --version", &status);
    EXPECT_EQ(status, 0) << program;
    ASSERT_EQ(said.rfind(std::string(program) + " ", 0), 0u) << said;
    EXPECT_TRUE(std::regex_match(said.substr(std::string(program).size() + 1), version)) << said;
  }
  EXPECT_NE(output("'" + bin + "/tessera' --help").find("F11"), std::string::npos) << "the keys are listed";
}

TEST(CommandLine, TheRunScriptsHelpBuildsAndStartsNothing) {
  // Every program that building or serving would need fails loudly here.
  char dir[] = "/tmp/tessera-runhelp-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  for (const char* tool : {"cmake", "ninja", "apt-get", "sudo", "dpkg-query"}) {
    const std::string path = std::string(dir) + "/" + tool;
    std::ofstream(path) << "#!/bin/sh\necho called >> '" << dir << "/calls'\nexit 97\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }
  int status = -1;
  const std::string said =
      output("PATH='" + std::string(dir) + "':\"$PATH\" '" + TESSERA_SOURCE_DIR + "/run' --help", &status);
  EXPECT_EQ(status, 0) << said;
  for (const char* word : {"./run test", "./run server", "./run package"})
    EXPECT_NE(said.find(word), std::string::npos) << word << " in: " << said;
  EXPECT_FALSE(std::filesystem::exists(std::string(dir) + "/calls")) << "--help ran a build or install tool";
  std::filesystem::remove_all(dir);
}

}  // namespace
