#pragma once
// Lines of a file descriptor (standard input of a conversation over a pipe) for a loop that must
// keep living while it waits: between polls of the descriptor, every 50 ms, it runs idle(), and
// it ends the input as soon as stop() answers true (a window's events are handled that way while
// a script waits for its next command, so a close or a stop request is heard at once).
#include <functional>
#include <streambuf>

namespace stage {

class WaitingInput : public std::streambuf {
 public:
  WaitingInput(int fd, std::function<void()> idle, std::function<bool()> stop)
      : fd_(fd), idle_(std::move(idle)), stop_(std::move(stop)) {}

 protected:
  int_type underflow() override;

 private:
  int fd_;
  std::function<void()> idle_;
  std::function<bool()> stop_;
  char buffer_[4096];
};

}  // namespace stage
