#pragma once
// The pass clock: seconds since the epoch in, elapsed seconds out. A pause keeps the elapsed
// time; resuming starts counting from it again, so a pause costs nothing.
#include <cstdint>
#include <string>

namespace pjlbx {

class PassTimer {
 public:
  void start(int64_t now) { start_ = now, elapsed_ = 0, running_ = true; }
  // Called every second while running.
  int tick(int64_t now) {
    if (running_) elapsed_ = static_cast<int>(now - start_);
    return elapsed_;
  }
  void pause(int64_t now) {
    tick(now);
    running_ = false;
  }
  void resume(int64_t now) {
    start_ = now - elapsed_;
    running_ = true;
  }
  int elapsed() const { return elapsed_; }
  // The elapsed seconds at now without waiting for the next tick.
  int at(int64_t now) const { return running_ ? static_cast<int>(now - start_) : elapsed_; }
  bool running() const { return running_; }

 private:
  int64_t start_ = 0;
  int elapsed_ = 0;
  bool running_ = false;
};

// "mm" and "ss" of elapsed seconds, each with a leading 0 below 10.
std::string twoDigits(int value);

}  // namespace pjlbx
