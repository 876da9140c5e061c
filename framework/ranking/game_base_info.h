#pragma once
// The rankings as the games see them: a static front end that registers the device, keeps the
// player's id and name, and turns each request into a command queued for the ranking worker.
//
// Until the ranking client exists, every call answers as with no connection: nothing is queued,
// the player stays unregistered (-1 from every request) and no answer ever arrives.
//
// Main thread only, except where a function says otherwise.
#include <cstdint>
#include <optional>
#include <string>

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
static_assert(sizeof(_best_value) == 48, "a best-value entry is 48 bytes on the wire");

// The service's answer to a score-rank request: three player counts; the second over the sum of
// all three is the share of players the score beat.
struct SRankResult {
  int32_t count[3] = {0, 0, 0};
};

class CGameBaseInfo {
 public:
  static constexpr int kMaxEntries = 16;

  // Start-up: the ranking server, its port and this app's game id.
  static void Start(const std::string& server, int port, int gameId);

  static int GetGameFlag();
  static int GetGameId();

  // Queue best values (at most kMaxEntries; more are cut). 0 when queued, -1 when the device is
  // not registered yet.
  static int SendCmdForSetBestValue(const _best_value* entries, int n);
  // Ask what share of players `value` beats. 0 when queued, and `*request` (when given) gets the
  // number under which its answer will wait; -1 (nothing sent) when unregistered.
  static int SendCmdForGetScoreRank(int mode, int level, int value, char pref, const char* name,
                                    int* request = nullptr);

  // The answer to that request, taken out (a game-over screen polls this each frame); nothing
  // until it has arrived. An answer is only ever handed to the request that asked for it, so a
  // screen never shows the answer meant for an earlier game.
  static std::optional<SRankResult> TakeScoreRank(int request);
};

// The share of players a score beat, in whole per cent: int(b / (a + b + c) * 100) as the
// game-over screens show it; nothing when the counts are negative or add up to nobody.
std::optional<int> beatenPercent(const SRankResult& answer);

}  // namespace ns_common
