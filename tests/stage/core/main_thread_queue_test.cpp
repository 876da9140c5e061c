// Workers hand results to the main thread through the director's queue.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "stage_fixture.h"

namespace stage::testing {
namespace {

class MainThreadQueue : public StageTest {};

TEST_F(MainThreadQueue, PostsFromManyThreadsAllRunOnTheMainThreadInPostingOrderPerThread) {
  constexpr int kThreads = 6, kEach = 500;
  std::vector<std::vector<int>> seen(kThreads);
  const auto mainId = std::this_thread::get_id();
  std::atomic<bool> wrongThread{false};
  std::atomic<int> running{kThreads};
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i)
        Director::instance().runOnMainThread([&, t, i] {
          if (std::this_thread::get_id() != mainId) wrongThread = true;
          seen[size_t(t)].push_back(i);
        });
      --running;
    });
  // The main thread keeps running frames while the workers post.
  while (running > 0) frames(1);
  for (auto& w : workers) w.join();
  frames(1);
  EXPECT_FALSE(wrongThread);
  EXPECT_EQ(Director::instance().pendingMainThreadCalls(), 0u);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[size_t(t)].size(), size_t(kEach));
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[size_t(t)][size_t(i)], i);
  }
}

// A dropped call may own something that posts again when it goes (a request handing back its
// end); clearing the queue must survive that.
TEST_F(MainThreadQueue, ResetDropsCallsWhoseCapturesPostAgain) {
  struct PostsWhenDropped {
    ~PostsWhenDropped() { Director::instance().runOnMainThread([] {}); }
  };
  auto token = std::make_shared<PostsWhenDropped>();
  int ran = 0;
  Director::instance().runOnMainThread([token, &ran] { ++ran; });
  token.reset();
  Director::instance().reset();
  frames(1);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(Director::instance().pendingMainThreadCalls(), 0u);
}

}  // namespace
}  // namespace stage::testing
