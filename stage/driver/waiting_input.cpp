/*
 * Feeds a stream from a file descriptor without blocking for long. underflow hands out buffered
 * bytes first, then asks stop, polls and runs idle in turn. End of input, a stop or an error other
 * than an interruption ends the stream.
 */
#include "stage/driver/waiting_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace stage {

namespace {
constexpr int kIdleMillis = 50;
}

WaitingInput::int_type WaitingInput::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  while (!stop_()) {
    pollfd p{fd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, kIdleMillis);
    if (ready > 0) {
      const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return traits_type::eof();
      setg(buffer_, buffer_, buffer_ + n);
      return traits_type::to_int_type(*gptr());
    }
    if (ready < 0 && errno != EINTR) return traits_type::eof();
    // Reached after a timeout or an interrupted poll; data that is ready is returned above without
    // running idle.
    if (idle_) idle_();
  }
  return traits_type::eof();
}

}  // namespace stage
