#pragma once
// The headless driver: reads commands one a line and answers each with one line of JSON,
// flushed at once, so another program can converse with the app through a pipe.
//
// Upper layers add their own commands (the testing host adds `host` and `answer`) with
// addCommand; a registered command replaces a built-in one of the same name.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace stage {

struct DriverReply {
  bool ok = true;
  std::string error;
  // More members of the answer as the text of a JSON object, e.g. {"calls":[]}; empty for none.
  std::string json;

  static DriverReply success(std::string json = "") { return DriverReply{true, "", std::move(json)}; }
  static DriverReply failure(std::string error) { return DriverReply{false, std::move(error), ""}; }
};

// args: the words after the command name; rest: the raw text after the command name (trimmed),
// for commands whose argument may hold spaces.
using DriverCommand =
    std::function<DriverReply(const std::vector<std::string>& args, const std::string& rest)>;

class Driver {
 public:
  static void addCommand(const std::string& name, DriverCommand command);
  static void removeCommand(const std::string& name);

  // Runs every line of in, answering on out, until the end or `quit`. Returns 0 when every
  // command succeeded, 1 otherwise.
  static int run(std::istream& in, std::ostream& out);
  // One line (comment and blank lines give no answer and return true with an empty reply).
  static DriverReply execute(const std::string& line, bool& quit);
  // The reply as its one line of JSON (no newline).
  static std::string format(const DriverReply& reply);
};

}  // namespace stage
