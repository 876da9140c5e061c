/*
 * Keeps one locked list of the requests it gets and fills each reply from public fields that a
 * test sets. The worker calls in from its own thread while the test reads copies of the list. The
 * answer fields have no lock, so a test must change them only before the worker starts or while it
 * is idle. Custom sends also pass a gate with a mutex of its own, so the list stays readable while
 * one is held there.
 */
#pragma once
// A command manager that records what the worker asks and answers as a test says: no network,
// so the worker's own rules (registration first, the best-value record, the result lists) are
// what the tests see.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "net/ranking/cmd_manager.h"

namespace testrank {

class FakeCmdManager : public kvlrank::ICmdManager {
 public:
  // The record calls fill this by position, so the order of the fields matters; a request leaves
  // what it does not carry at the default. A rename puts the new name in key.
  struct Call {
    std::string what;
    int32_t userId = 0;
    std::vector<kvlrank::SPointEntry> entries{};
    std::string key{};
    int32_t value = 0;
  };

  // Answers.
  int32_t newId = 41;
  // Any value but 0 plays a refusal, given both as the return value and as the code of every
  // entry.
  int setPointsCode = 0;
  kvlrank::SRankResult rank{{3, 5, 2}};
  std::chrono::milliseconds createDelay{0};

  // While held, a custom send waits until the test lets it go: a send exactly as slow as the
  // test needs, with no guessed duration.
  void holdCustomSends() {
    std::lock_guard g(gateLock_);
    held_ = true;
  }
  void releaseCustomSends() {
    {
      std::lock_guard g(gateLock_);
      held_ = false;
    }
    // Notified after the inner block has dropped gateLock_, so the woken send can take it at once.
    gate_.notify_all();
  }

  std::vector<Call> calls() {
    std::lock_guard g(lock_);
    return calls_;
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (auto& c : calls()) out.push_back(c.what);
    return out;
  }

  int32_t CreateUser(kvlrank::SUserCreateParam&) override {
    // Recorded before the delay, so a test can see "create" while the registration is still
    // running.
    record({"create"});
    std::this_thread::sleep_for(createDelay);
    return newId;
  }
  // record returns nothing; the comma then gives 0 as the result.
  int ModifyUserName(kvlrank::SUserInfo& p) override { return record({"rename", p.id.userId, {}, p.name}), 0; }
  int SetMissionPoints(kvlrank::SPointSetParam& p, std::vector<uint8_t>& codes) override {
    record({"points", p.id.userId, p.entries});
    codes.assign(p.entries.size(), uint8_t(setPointsCode));
    return setPointsCode;
  }
  int SearchRankOnce(kvlrank::SRankParam& p, kvlrank::SRankResult& out) override {
    record({"rankonce", p.id.userId, {}, p.key, p.value});
    out = rank;
    return 0;
  }
  int SearchUserRank(kvlrank::SPointSearchRankParam& p, std::vector<kvlrank::SPointSearchRankResult>& out) override {
    record({"userrank", p.id.userId});
    // One default result for each key asked.
    out.resize(p.keys.size());
    return 0;
  }
  int SearchMultiPoints(kvlrank::SPointSearchNtoMParam& p, std::vector<kvlrank::SRankRecord>& out) override {
    record({"multi", p.id.userId, {}, p.key});
    out.push_back({7, 99, "top", 1});
    return 0;
  }
  int SearchUserNearByPoints(kvlrank::SPointSearchNearByParam& p, std::vector<kvlrank::SRankRecord>&) override {
    return record({"nearby", p.id.userId, {}, p.key}), 0;
  }
  // The calls that answer 6 are not recorded, so names() never shows them.
  int GiftRequest(kvlrank::SGiftParam&, kvlrank::SGiftReply&) override { return 6; }
  int GiftConfirm(kvlrank::SGiftParam&) override { return 6; }
  int ChaptRequest(kvlrank::SChaptReqParam&, std::vector<int32_t>&) override { return 6; }
  int ChaptURL(kvlrank::SChaptURLParam&, kvlrank::SChaptURLResult&) override { return 6; }
  int SearchMyPostion(const kvlrank::SPointSearchMyPostion& p, std::vector<kvlrank::SRankRecord>& out) override {
    record({"position", p.id.userId, {}, p.key});
    out.push_back({p.id.userId, 5, "me", 12});
    return 0;
  }
  int FixReferee(const kvlrank::SFixReferee&, kvlrank::SFixRefereeResult& r) override { r.result = 0; return 0; }
  int SearchReferee(const kvlrank::SSearchReferee&, kvlrank::SSearchRefereeResult& r) override { r.result = 2; return 0; }
  int setCustomData(const void*, int, uint32_t) override {
    // Recorded before the gate: once a test sees "custom", the worker is inside this send.
    record({"custom"});
    std::unique_lock g(gateLock_);
    gate_.wait(g, [this] { return !held_; });
    return 0;
  }
  int getCustomData(const void*, int, void*, int, int*, uint32_t) override { return 6; }

 private:
  void record(Call c) {
    std::lock_guard g(lock_);
    calls_.push_back(std::move(c));
  }
  std::mutex lock_;
  std::vector<Call> calls_;
  std::mutex gateLock_;
  std::condition_variable gate_;
  bool held_ = false;
};

}  // namespace testrank
