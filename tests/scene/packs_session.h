#pragma once
// Level packs end to end: tessera-server from the build tree serving its content folder, packs
// made there by tessera_packbuilder from a folder of level files, and the app started with a
// settings file whose "level_server" points at the service.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "sudoku_game_session.h"
#include "../services/local_processes.h"

namespace packstest {

constexpr int64_t kDay1 = 1767268800;  // 2026-01-01 12:00 UTC: noon, far from midnight
constexpr int64_t kDay = 24 * 3600;

// The local date of a moment as the daily check stores it (YYYYMMDD).
inline int DateStamp(int64_t epoch) {
  const time_t t = time_t(epoch);
  std::tm local{};
  localtime_r(&t, &local);
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Runs tessera_packbuilder; true when it made the pack.
inline bool BuildPack(const std::string& name, const std::string& version, const std::filesystem::path& levels,
                      const std::filesystem::path& out) {
  const std::string command = std::string(TESSERA_BINARY_DIR) + "/tools/packbuilder/tessera_packbuilder --name " +
                              name + " --version " + version + " --levels '" + levels.string() + "' --out '" +
                              out.string() + "' > /dev/null";
  return std::system(command.c_str()) == 0;
}

// The integer value of a key in the running app's store (0 when absent).
inline int KvInt(sudokutest::SudokuSession& s, const std::string& key) {
  rapidjson::Document d = s.Ok("kv " + key);
  return d.HasMember("value") && d["value"].IsNumber() ? d["value"].GetInt() : 0;
}

// Lets frames run until the key holds the value (the worker answers in real time); false when it
// did not within 10 s.
inline bool WaitForKv(sudokutest::SudokuSession& s, const std::string& key, int value) {
  for (int i = 0; i < 500; ++i) {
    if (KvInt(s, key) == value) return true;
    s.Ok("frames 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// The service and a settings file for the app that points at it.
class PackService {
 public:
  PackService() : settings_(server_.dataDir() / "app-settings.json") {
    WriteText(settings_, "{\"level_server\": \"http://127.0.0.1:" + std::to_string(server_.httpPort()) + "/\"}");
  }
  bool up() const { return server_.httpPort() > 0; }
  std::filesystem::path content() const { return server_.contentDir(); }
  std::filesystem::path scratch() const { return server_.dataDir() / "scratch"; }
  std::vector<std::string> appArgs(int64_t epoch) const {
    return {"--settings", settings_.string(), "--time", std::to_string(epoch)};
  }

 private:
  testsvc::LocalServer server_;
  std::filesystem::path settings_;
};

}  // namespace packstest
