#pragma once
// The headless driver: reads commands one a line and answers each with one line of JSON,
// flushed at once, so another program can converse with the app through a pipe.
//
// Upper layers add their own commands (the testing host adds `host` and `answer`) with
// addCommand; a registered command replaces a built-in one of the same name.
#include <chrono>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace stage {

struct DriverReply;

// What a command waits for when its answer depends on work off the main thread (a worker's pass
// over the network). A script waits for it where it stands (Driver::execute); a web page cannot,
// since its main thread must run for the browser to move a socket at all, so it starts the
// command with Driver::begin and asks Driver::settle as its own events pass.
struct DriverWait {
  // Whether it has happened; never blocks.
  std::function<bool()> ready;
  // Waits up to ms (real time) for it; true once it happened. None: ready is polled.
  std::function<bool(int ms)> block;
  // The answer once it happened.
  std::function<DriverReply()> answer;
  // The failure when it has not happened within limitMs of the start.
  std::string lateError;
  int limitMs = 0;
  std::chrono::steady_clock::time_point started{};
};

struct DriverReply {
  bool ok = true;
  std::string error;
  // More members of the answer as the text of a JSON object, e.g. {"calls":[]}; empty for none.
  std::string json;
  // Set while the answer is still to come (only from Driver::begin).
  std::shared_ptr<DriverWait> wait;

  bool waiting() const { return wait != nullptr; }

  static DriverReply success(std::string json = "") { return DriverReply{true, "", std::move(json), nullptr}; }
  static DriverReply failure(std::string error) { return DriverReply{false, std::move(error), "", nullptr}; }
  // A command's answer that comes once w.ready() holds.
  static DriverReply later(DriverWait w);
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
  // One line (comment and blank lines give no answer and return true with an empty reply); a
  // command that waits is waited for here.
  static DriverReply execute(const std::string& line, bool& quit);
  // As execute, but a command that waits answers at once with a reply that is waiting().
  static DriverReply begin(const std::string& line, bool& quit);
  // A waiting reply becomes its answer (or its late failure) once it is due: true then, false
  // while it still waits. Never blocks; a reply that does not wait is already settled.
  static bool settle(DriverReply& reply);
  // The reply as its one line of JSON (no newline).
  static std::string format(const DriverReply& reply);
};

}  // namespace stage
