#pragma once
// The parameters and answers of the ranking commands, as the command manager takes and gives
// them. Text fields keep the wire's fixed sizes (NUL-padded; one byte is always left for the NUL).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kvlrank {

inline constexpr size_t kDeviceIdSize = 48;
inline constexpr size_t kRankKeySize = 16;
inline constexpr size_t kLongRankKeySize = 32;
inline constexpr size_t kNameSize = 32;
inline constexpr size_t kRefereeSize = 64;

// Error codes of every command: 0 success, 5 network or format failure, 7 bad argument (checked
// before anything is sent); any other value is the server's one-byte answer.
enum eErrCode : int {
  kErrOk = 0,
  kErrMalformed = 2,  // the service's answer to a request it cannot read
  kErrNet = 5,
  kErrArgument = 7,
};

// The request prefix most commands share.
struct SClientId {
  int32_t gameId = 0;
  std::string deviceId;  // at most 47 bytes are sent
  int32_t userId = 0;
};

struct SUserCreateParam {
  int32_t gameId = 0;
  std::string deviceId;
};

struct SUserInfo {
  SClientId id;
  std::string name;  // at most 31 bytes are sent
};

struct SPointEntry {
  int32_t value = 0;
  std::string key;  // the ranking key, at most 15 bytes are sent
  char pref = '1';  // '1' higher is better, '0' lower is better
};

struct SPointSetParam {
  SClientId id;
  std::vector<SPointEntry> entries;
};

struct SRankParam {
  SClientId id;
  int32_t value = 0;
  std::string key;
};

// Three player counts; the second over the sum of all three is the share of players a value
// beats (the service: better, worse, equal).
struct SRankResult {
  int32_t count[3] = {0, 0, 0};
};

struct SPointSearchRankParam {
  SClientId id;
  std::vector<std::string> keys;
};

// Per key: the player's value, the player's rank (0 unranked), the players ranked, the best value.
struct SPointSearchRankResult {
  int32_t v[4] = {0, 0, 0, 0};
};

struct SPointSearchNtoMParam {
  SClientId id;
  int32_t first = 1;
  int32_t count = 0;
  std::string key;
};

struct SPointSearchNearByParam {
  SClientId id;
  int32_t count = 0;  // odd
  std::string key;
};

struct SPointSearchMyPostion {
  SClientId id;
  std::string key;  // the long ranking key, at most 31 bytes are sent
};

struct SRankRecord {
  int32_t userId = 0;
  int32_t value = 0;
  std::string name;
  int32_t rank = 0;
};

// The referee commands carry the user id alone in older apps; with a device id they also carry
// the game id and device id that registered it, so the service can check that the user is ours.
struct SFixReferee {
  int32_t userId = 0;
  std::string referee;  // at most 63 bytes are sent
  int32_t gameId = 0;
  std::string deviceId;  // empty: the older form, without game and device
};
struct SFixRefereeResult {
  int32_t result = 0;
};
struct SSearchReferee {
  int32_t userId = 0;
  int32_t gameId = 0;
  std::string deviceId;  // empty: the older form, without game and device
};
struct SSearchRefereeResult {
  int32_t result = 0;
};

// The gift and chapter commands carry bodies of fixed sizes that nothing here interprets.
struct SGiftParam {
  std::array<uint8_t, 24> body{};
};
struct SGiftReply {
  std::vector<uint8_t> data;  // the reply body as it came (8 bytes or more)
};
struct SChaptReqParam {
  int32_t id = 0;
  int32_t version = 0;  // major * 1000000 + minor * 1000 + patch
  std::array<uint8_t, 20> rest{};
};
struct SChaptURLParam {
  int32_t id = 0;
  int32_t version = 0;
};
struct SChaptURLResult {
  int32_t flag = 0;
  int32_t value = 0;
  std::string texts[3];
};

}  // namespace kvlrank
