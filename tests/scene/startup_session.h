#pragma once
// Helpers for the start-up scene tests: the app as the executable runs it, with the testing host.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "driver_session.h"

namespace startup_test {

using tessera_test::DriverSession;

// Skips the test while tessera still opens the engine demo (no testing host behind the driver).
#define SKIP_UNLESS_APP_RUNS(session)                                                        \
  do {                                                                                       \
    auto startupProbe_ = (session).send("host");                                                     \
    if (!startupProbe_["ok"].GetBool() && startupProbe_.HasMember("error") && startupProbe_["error"].IsString() &&   \
        std::string(startupProbe_["error"].GetString()) == "no testing host")                        \
      GTEST_SKIP() << "tessera does not run the app with the testing host yet";              \
  } while (0)

// Host answers in force from the very start of the next session (the start-up asks the host
// before any driver command can).
class EarlyAnswers {
 public:
  explicit EarlyAnswers(const std::string& answers) { setenv("TESSERA_HOST_ANSWERS", answers.c_str(), 1); }
  ~EarlyAnswers() { unsetenv("TESSERA_HOST_ANSWERS"); }
};

inline std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The methods of the host calls in a `host` answer.
inline std::vector<std::string> methods(const rapidjson::Document& hostAnswer) {
  std::vector<std::string> out;
  if (hostAnswer.HasMember("calls"))
    for (const auto& c : hostAnswer["calls"].GetArray()) out.push_back(c["method"].GetString());
  return out;
}

}  // namespace startup_test
