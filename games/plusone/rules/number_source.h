#pragma once
// Where new block numbers come from: the game draws them from the app's random source, tests
// and the driver from a list they wrote.
#include <deque>
#include <functional>

namespace plusone {

class NumberSource {
 public:
  virtual ~NumberSource() = default;
  // A number from low to high, both included.
  virtual int draw(int low, int high) = 0;
};

// Draws through a function (the app's random source); numbers queued first are handed out first,
// each clamped into the range asked for, so a scripted run can fix what the next blocks will be.
class QueuedNumberSource : public NumberSource {
 public:
  explicit QueuedNumberSource(std::function<int(int, int)> random) : random_(std::move(random)) {}
  int draw(int low, int high) override;
  void queue(int number) { queued_.push_back(number); }
  void clear() { queued_.clear(); }
  size_t queued() const { return queued_.size(); }

 private:
  std::function<int(int, int)> random_;
  std::deque<int> queued_;
};

}  // namespace plusone
