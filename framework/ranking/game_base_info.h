#pragma once
// The rankings as the games see them: a static front end that registers the device with the
// ranking service, keeps the player's id and name, and turns each request into a command queued
// for the ranking worker (framework/ranking/net_oper.h). Nothing here waits for the network.
//
// A request made before the device is registered waits behind one registration and goes on with
// the new id; the score-rank question is the exception, it is not sent at all then.
//
// Main thread, except where a function says otherwise.
#include <cstdint>
#include <optional>
#include <string>

#include "net/ranking/cmd_types.h"

namespace ns_common {

// One best value to submit; 48 bytes, the layout of the command record's entries.
struct _best_value {
  int32_t mode = 0;
  int32_t level = 0;
  int32_t value = 0;
  char name[32] = {};
  char pref = '1';  // '1': higher is better, '0': lower is better
  char pad[3] = {};
};
static_assert(sizeof(_best_value) == 48, "a best-value entry is 48 bytes");

// One ranking to look up; 24 bytes.
struct _tab_name {
  int32_t mode = 0;
  int32_t level = 0;
  char name[16] = {};
};
static_assert(sizeof(_tab_name) == 24, "a ranking name entry is 24 bytes");

// The service's answer to a score-rank request: three player counts; the second over the sum of
// all three is the share of players the score beat.
using SRankResult = kvlrank::SRankResult;

class CGameBaseInfo {
 public:
  static constexpr int kMaxEntries = 16;
  enum CmdKind {
    kRegister = 1,
    kRename = 2,
    kSetBestValues = 3,
    kGetBestValues = 4,
    kMyRank = 5,
    kTotalRank = 6,
    kScoreRank = 7,
    kMyPosition = 9,
    kSetDareValues = 10,
  };

  // Start-up: the ranking server, its port and this app's game id. Starts the worker and, on a
  // device never registered, queues its registration.
  static void Start(const std::string& server, int port, int gameId);
  // Stops the worker and forgets the cached player (tests).
  static void Reset();

  // The player record; safe from any thread.
  static int GetGameFlag();
  static int GetGameId();
  // The device id registration sends (empty before Start).
  static std::string GetDeviceId();
  static std::string GetGameUserName();
  static std::string GetRefereeName();
  static void SaveGameFlag(int id);
  static void SaveGameUserName(const std::string& name);

  // Each answers 0 when the command was queued, -1 when it waits behind the registration, and -1
  // (nothing queued) for more than kMaxEntries entries or none.
  static int SendCmdForModifyName(const std::string& name);
  static int SendCmdForSetBestValue(const _best_value* entries, int n);
  static int SendCmdForSetDareValue(const _best_value* entries, int n);
  static int SendCmdForGetBestValue(const _tab_name* entries, int n);
  static int SendCmdForGetMyRank(int mode, int level, int count, const char* name);
  static int SendCmdForGetTotalRank(int mode, int level, int count, const char* name);
  // Ask what share of players `value` beats. 0 when queued, and `*request` (when given) gets the
  // number under which its answer will wait; -1 (nothing sent) when unregistered.
  static int SendCmdForGetScoreRank(int mode, int level, int value, char pref, const char* name,
                                    int* request = nullptr);
  static int SendCmdForGetMyPostion(int mode, int level, const char* name);

  // The answer to that request, taken out (a game-over screen polls this each frame); nothing
  // until it has arrived. An answer is only ever handed to the request that asked for it, so a
  // screen never shows the answer meant for an earlier game.
  static std::optional<SRankResult> TakeScoreRank(int request);

  // Worker thread: the registration ended with this id (0: it failed). Commands that waited for
  // it go on with the id, or are dropped when it failed.
  static void RegistrationDone(int id);
};

// The share of players a score beat, in whole per cent: int(b / (a + b + c) * 100) as the
// game-over screens show it; nothing when the counts are negative or add up to nobody.
std::optional<int> beatenPercent(const SRankResult& answer);

// The ranking key of the service: "%d_%d_%d_%s" of game id, mode, level and name.
std::string rankingKey(int gameId, int mode, int level, const std::string& name);

}  // namespace ns_common
