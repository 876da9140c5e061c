#pragma once
// The ranking worker: one thread takes queued ranking commands, runs them through the command
// manager, remembers the best values the service accepted, and leaves the answers in result
// lists that screens take from their per-frame update.
//
// Locks: the queue lock guards the two queues and the registration state; the result lock
// guards the result lists. Network exchanges run with neither held.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/ranking/game_base_info.h"
#include "net/ranking/cmd_manager.h"

namespace ns_common {

// One queued command (kinds as in CGameBaseInfo::CmdKind).
struct NetOperCmd {
  int kind = 0;
  int32_t gameId = 0;
  int32_t userId = 0;
  std::string deviceId;
  std::string newName;                // rename
  std::vector<_best_value> values;    // set best values, set challenge values
  std::vector<_tab_name> tabs;        // get best values
  int32_t mode = 0, level = 0, count = 0, value = 0;
  std::string name;                   // the ranking name (ranks, score rank, position)
  std::string playerName;
  char pref = '1';
  int request = 0;                    // score rank: the number its answer is filed under
};

// A rank record with the kind of list it came from.
struct NetRankEntry {
  int kind = 0;
  kvlrank::SRankRecord record;
};

class CNetOper {
 public:
  static CNetOper* GetInstance();
  // Stops the worker and forgets everything (tests).
  static void DestroyInstance();

  // Takes the command manager of that server and starts the worker; false for an empty server.
  bool Start(const std::string& server, int port);
  // Uses this manager instead (tests, other transports); the worker owns nothing of it.
  bool Start(kvlrank::ICmdManager* manager);
  void Stop();
  bool running() const { return running_; }

  // Queues a copy.
  void PushCmd(const NetOperCmd& command);
  // Queues custom data to send under a command code of the caller's.
  void setCustomData(const void* data, int n, uint32_t command);
  // Runs at once in the caller's thread.
  int getCustomData(const void* data, int n, void* buffer, int size, int* got, uint32_t command);
  // The referee calls run at once in the caller's thread (a whole exchange).
  int FixReferee(const std::string& referee, int* result);
  int SearchReferee(int* result);

  // Result lists, taken out under the result lock.
  std::optional<kvlrank::SRankResult> TakeScoreRank(int request);
  std::vector<kvlrank::SPointSearchRankResult> TakeBestValues();
  std::vector<NetRankEntry> TakeRanks();  // my rank (kind 5) and total rank (kind 6)
  std::vector<kvlrank::SRankRecord> TakeMyPosition();

  // Whether the worker has nothing queued and nothing running (tests wait on it).
  bool idle();

  ~CNetOper();

 private:
  CNetOper() = default;
  void loop();
  void run(NetOperCmd& c);
  void setBestValues(NetOperCmd& c);
  void setDareValues(NetOperCmd& c);

  kvlrank::ICmdManager* manager_ = nullptr;
  std::atomic<bool> running_{false};
  std::thread worker_;

  std::mutex queueLock_;  // guards the queues and busy_
  std::condition_variable wake_;
  std::deque<NetOperCmd> commands_;
  struct Custom {
    std::vector<uint8_t> data;
    uint32_t command;
  };
  std::deque<Custom> custom_;
  bool busy_ = false;

  std::mutex resultLock_;  // guards the lists below
  std::map<int, kvlrank::SRankResult> scoreRanks_;
  std::vector<kvlrank::SPointSearchRankResult> bestValues_;
  std::vector<NetRankEntry> ranks_;
  std::vector<kvlrank::SRankRecord> myPosition_;
};

}  // namespace ns_common
