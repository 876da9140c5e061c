/*
 * Answers ranking requests: it splits a payload into command and body, checks the body against the
 * command's layout, calls the store and packs the result into a reply. handleRankingRequest() is
 * the way in, and its length checks must pass before a helper reads the body, since the helpers
 * use fixed offsets. Commands that act for a player then go through an ownership check, whose
 * refusal is itself the finished reply. The last functions read finished payloads again, to name a
 * command or tell failures apart. Nothing is kept here between requests.
 */
#include "services/ranking/ranking_protocol.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

#include "net/frame/kvl_frame.h"

namespace rankingsvc {
namespace {

using kvlframe::getI32;
using kvlframe::getText;
using kvlframe::putI32;

constexpr size_t kDeviceSize = 48;
constexpr size_t kPrefixSize = 4 + kDeviceSize + 4;  // game id, device id, user id
constexpr size_t kKeySize = 16;
constexpr size_t kLongKeySize = 32;
constexpr size_t kNameSize = 32;
constexpr size_t kRecordSize = 44;
// Value (4 bytes), key (16) and preference character (1); the remaining 3 bytes are not read.
constexpr size_t kPointEntrySize = 24;
constexpr size_t kRefereeTextSize = 64;
// What later apps add to the referee commands: the game id and device id, as registration sends.
constexpr size_t kDeviceTailSize = 4 + kDeviceSize;
constexpr size_t kFixRefereeSize = 4 + kRefereeTextSize;
constexpr size_t kSearchRefereeSize = 4;

// The body is a view into the caller's payload, valid only while that lives. The accessors check
// no length: userId() reads bytes 52 to 55, so the 52-byte body of a registration must not be
// asked for it.
struct Request {
  uint32_t command;
  std::span<const uint8_t> body;
  int32_t gameId() const { return getI32(&body[0]); }
  std::string deviceId() const { return getText(&body[4], kDeviceSize); }
  int32_t userId() const { return getI32(&body[4 + kDeviceSize]); }
};

std::vector<uint8_t> reply(uint32_t command, std::span<const uint8_t> body) {
  return kvlframe::commandPayload(command, kvlframe::kDirectionReply, body);
}

// A one-byte body is how a whole request is refused; isErrorReply() and isStoreFailure() recognise
// it by that length.
std::vector<uint8_t> code(uint32_t command, uint8_t c) { return reply(command, std::span<const uint8_t>(&c, 1)); }

std::vector<uint8_t> int32Reply(uint32_t command, std::initializer_list<int32_t> values) {
  std::vector<uint8_t> body(values.size() * 4);
  size_t at = 0;
  for (int32_t v : values) putI32(&body[at], v), at += 4;
  return reply(command, body);
}

// Each record takes 44 bytes: user id at 0, value at 4, name at 8 to 39, rank at 40. An empty list
// gives a reply with an empty body, which is not an error.
std::vector<uint8_t> records(uint32_t command, const std::vector<RankRecord>& list) {
  std::vector<uint8_t> body(list.size() * kRecordSize);
  for (size_t i = 0; i < list.size(); ++i) {
    uint8_t* r = &body[i * kRecordSize];
    putI32(r, list[i].userId);
    putI32(r + 4, list[i].value);
    kvlframe::putText(r + 8, kNameSize, list[i].name.c_str());
    putI32(r + 40, list[i].rank);
  }
  return reply(command, body);
}

// The ownership check of every command that acts for the player named in its prefix: nothing
// when the prefix's user id is the one its device registered, else the reply to give.
std::optional<std::vector<uint8_t>> notOwner(RankingStore& store, const Request& rq) {
  switch (store.owner(rq.userId(), rq.gameId(), rq.deviceId())) {
    case Ownership::kOwner: return std::nullopt;
    case Ownership::kNotOwner: return code(rq.command, kUnknownUser);
    case Ownership::kFailed: break;
  }
  // A failed store gets its own code, so that an outage does not tell a registered player that the
  // user id is unknown.
  return code(rq.command, kStorageFailed);
}

// The same check for the referee commands, whose user id comes first and whose device, when
// the app sends one, follows the command's own fields at `at`. failed: the reply when the store
// could not tell.
std::optional<std::vector<uint8_t>> notRefereeOwner(RankingStore& store, const Request& rq, size_t at,
                                                    const RankingRules& rules, std::vector<uint8_t> failed) {
  // A body that ends at `at` carries no device, and the rules decide. Otherwise the dispatcher has
  // let through only the full 52-byte tail, so the reads below stay inside: a search body is 4 or
  // 56 bytes, a fix body 68 or 120.
  if (rq.body.size() == at) {
    if (rules.refereeNeedsDevice) return code(rq.command, kUnknownUser);
    return std::nullopt;
  }
  switch (store.owner(getI32(&rq.body[0]), getI32(&rq.body[at]), getText(&rq.body[at + 4], kDeviceSize))) {
    case Ownership::kOwner: return std::nullopt;
    case Ownership::kNotOwner: return code(rq.command, kUnknownUser);
    case Ownership::kFailed: break;
  }
  return failed;
}

std::vector<uint8_t> setMissionPoints(RankingStore& store, const Request& rq) {
  // The caller has made sure the body is longer than the prefix, else this unsigned subtraction
  // would wrap. A body of 104 bytes leaves 48 after the 56 of the prefix: two entries.
  const size_t entries = (rq.body.size() - kPrefixSize) / kPointEntrySize;
  if (entries == 0 || entries > kMaxEntries || (rq.body.size() - kPrefixSize) % kPointEntrySize != 0)
    return code(rq.command, kBadRequest);
  if (auto refused = notOwner(store, rq)) return *refused;
  std::vector<uint8_t> codes(entries);
  for (size_t i = 0; i < entries; ++i) {
    const uint8_t* e = &rq.body[kPrefixSize + i * kPointEntrySize];
    const int32_t value = getI32(e);
    const std::string key = getText(e + 4, kKeySize);
    const char pref = static_cast<char>(e[4 + kKeySize]);
    // A bad entry gets its own code and the rest are still stored, so the reply has one code per
    // entry, in request order.
    if (key.empty() || (pref != '0' && pref != '1')) {
      codes[i] = kBadRequest;
      continue;
    }
    codes[i] = store.setPoints(rq.userId(), key, value, pref) ? kOk : kStorageFailed;
  }
  return reply(rq.command, codes);
}

std::vector<uint8_t> searchUserRank(RankingStore& store, const Request& rq) {
  const size_t keys = (rq.body.size() - kPrefixSize) / kKeySize;
  if (keys == 0 || keys > kMaxEntries || (rq.body.size() - kPrefixSize) % kKeySize != 0)
    return code(rq.command, kBadRequest);
  if (auto refused = notOwner(store, rq)) return *refused;
  std::vector<uint8_t> body(keys * 16);
  for (size_t i = 0; i < keys; ++i) {
    const auto s = store.standing(rq.userId(), getText(&rq.body[kPrefixSize + i * kKeySize], kKeySize));
    // One failed look-up drops the answers gathered so far: the reply has no place for a code per
    // key. An unranked player is no failure and keeps a slot with value and rank 0.
    if (!s) return code(rq.command, kStorageFailed);
    putI32(&body[i * 16], s->value);
    putI32(&body[i * 16 + 4], s->rank);
    putI32(&body[i * 16 + 8], s->total);
    putI32(&body[i * 16 + 12], s->best);
  }
  return reply(rq.command, body);
}

// An empty list and a failed store stay apart here: the first is a reply without records, the
// second code 3.
std::vector<uint8_t> list(uint32_t command, const std::optional<std::vector<RankRecord>>& got) {
  return got ? records(command, *got) : code(command, kStorageFailed);
}

// Answers a window of ranks centred on the player, which is why the count must be odd. Rank 10
// with count 5 gives n / 2 = 2 and so ranks 8 to 12.
std::vector<uint8_t> nearBy(RankingStore& store, const Request& rq) {
  const int32_t count = getI32(&rq.body[kPrefixSize]);
  const std::string key = getText(&rq.body[kPrefixSize + 4], kKeySize);
  if (count <= 0 || count % 2 == 0) return code(rq.command, kBadRequest);
  if (auto refused = notOwner(store, rq)) return *refused;
  const auto me = store.standing(rq.userId(), key);
  if (!me) return code(rq.command, kStorageFailed);
  if (me->rank == 0) return code(rq.command, kNotRanked);
  const int32_t n = count > kMaxListRecords ? kMaxListRecords - 1 : count;  // stays odd: the cap is even
  int32_t first = me->rank - n / 2;
  // Near the top the window moves down instead of shrinking: rank 2 with count 7 would start at -1
  // and gives ranks 1 to 7.
  if (first < 1) first = 1;
  return list(rq.command, store.range(key, first, n));
}

std::vector<uint8_t> myPosition(RankingStore& store, const Request& rq) {
  if (auto refused = notOwner(store, rq)) return *refused;
  const auto me = store.standing(rq.userId(), getText(&rq.body[kPrefixSize], kLongKeySize));
  if (!me) return code(rq.command, kStorageFailed);
  if (me->rank == 0) return code(rq.command, kNotRanked);
  const auto name = store.userName(rq.userId());
  if (!name) return code(rq.command, kStorageFailed);
  return records(rq.command, {RankRecord{rq.userId(), me->value, *name, me->rank}});
}

// The order of the referee checks is the protocol's, whatever the store: the referee text, then
// naming oneself, then the sender's device, then (in the store) both players registered, then a
// referee named before.
std::vector<uint8_t> fixReferee(RankingStore& store, const Request& rq, const RankingRules& rules) {
  const int32_t userId = getI32(&rq.body[0]);
  const std::string text = getText(&rq.body[4], kRefereeTextSize);
  char* end = nullptr;
  const long long ref = std::strtoll(text.c_str(), &end, 10);
  int32_t result;
  // strtoll would skip leading blanks and take a sign, so the first character must be a digit;
  // *end refuses trailing text such as "12abc". A number too large for strtoll comes back as
  // LLONG_MAX and fails the INT32_MAX test, which also keeps the later cast exact.
  if (text.empty() || *end != '\0' || !std::isdigit(static_cast<unsigned char>(text[0])) || ref <= 0 ||
      ref > INT32_MAX)
    result = 2;
  else if (ref == userId)
    result = 3;
  else if (auto refused = notRefereeOwner(store, rq, kFixRefereeSize, rules, int32Reply(rq.command, {-1})))
    return *refused;
  else
    result = store.fixReferee(userId, static_cast<int32_t>(ref));
  return int32Reply(rq.command, {result});
}

std::vector<uint8_t> searchReferee(RankingStore& store, const Request& rq, const RankingRules& rules) {
  if (auto refused = notRefereeOwner(store, rq, kSearchRefereeSize, rules, code(rq.command, kStorageFailed)))
    return *refused;
  // The condition tests whether there is an answer, not the number, so a count of 0 is sent as a
  // count.
  if (const auto count = store.refereeCount(getI32(&rq.body[0]))) return int32Reply(rq.command, {*count});
  return code(rq.command, kStorageFailed);
}

}  // namespace

std::optional<std::vector<uint8_t>> handleRankingRequest(RankingStore& store, std::span<const uint8_t> payload,
                                                         const RankingRules& rules) {
  const auto header = kvlframe::readHeader(payload);
  if (!header) return std::nullopt;
  Request rq{header->command, payload.subspan(kvlframe::kHeaderSize)};
  if (header->direction != kvlframe::kDirectionRequest || header->bodyLength != rq.body.size())
    return code(rq.command, kBadRequest);
  const size_t n = rq.body.size();
  switch (rq.command) {
    case kvlframe::kCreateUser: {
      if (n != 4 + kDeviceSize) return code(rq.command, kBadRequest);
      const std::string device = rq.deviceId();
      // An empty device id gets user id 0 without asking the store. A failed store gives 0 as
      // well, and isStoreFailure() tells the two apart from the request.
      const int32_t id = device.empty() ? 0 : store.createUser(rq.gameId(), device);
      return int32Reply(rq.command, {id});
    }
    case kvlframe::kModifyUserName: {
      if (n != kPrefixSize + kNameSize) return code(rq.command, kBadRequest);
      if (auto refused = notOwner(store, rq)) return *refused;
      return code(rq.command, store.renameUser(rq.userId(), getText(&rq.body[kPrefixSize], kNameSize))
                                  ? kOk : kStorageFailed);
    }
    case kvlframe::kSetMissionPoints:
      // Needed before the call, which subtracts the prefix size from the body size without
      // checking.
      if (n <= kPrefixSize) return code(rq.command, kBadRequest);
      return setMissionPoints(store, rq);
    case kvlframe::kSearchRankOnce: {
      if (n != kPrefixSize + 4 + kKeySize) return code(rq.command, kBadRequest);
      const auto c = store.rankOnce(getText(&rq.body[kPrefixSize + 4], kKeySize), getI32(&rq.body[kPrefixSize]));
      if (!c) return code(rq.command, kStorageFailed);
      // The app reads these by position. Where higher is better, a value of 50 against 90, 80, 50
      // and 30 gives 2, 1, 1.
      return int32Reply(rq.command, {c->better, c->worse, c->equal});
    }
    case kvlframe::kSearchUserRank:
      if (n <= kPrefixSize) return code(rq.command, kBadRequest);
      return searchUserRank(store, rq);
    case kvlframe::kSearchMultiPoints: {
      if (n != kPrefixSize + 8 + kKeySize) return code(rq.command, kBadRequest);
      const int32_t first = getI32(&rq.body[kPrefixSize]);
      const int32_t count = getI32(&rq.body[kPrefixSize + 4]);
      if (first < 1 || count < 1) return code(rq.command, kBadRequest);
      const std::string key = getText(&rq.body[kPrefixSize + 8], kKeySize);
      // A larger count is cut, not refused; 100 records make a body of 4400 bytes.
      return list(rq.command, store.range(key, first, std::min(count, kMaxListRecords)));
    }
    case kvlframe::kSearchNearBy:
      if (n != kPrefixSize + 4 + kKeySize) return code(rq.command, kBadRequest);
      return nearBy(store, rq);
    case kvlframe::kSearchMyPostion:
      if (n != kPrefixSize + kLongKeySize) return code(rq.command, kBadRequest);
      return myPosition(store, rq);
    case kvlframe::kFixReferee:
      if (n != kFixRefereeSize && n != kFixRefereeSize + kDeviceTailSize) return code(rq.command, kBadRequest);
      return fixReferee(store, rq, rules);
    case kvlframe::kSearchReferee:
      if (n != kSearchRefereeSize && n != kSearchRefereeSize + kDeviceTailSize) return code(rq.command, kBadRequest);
      return searchReferee(store, rq, rules);
    case kvlframe::kChaptRequest:
      // No chapters are offered: an empty list.
      if (n != 28) return code(rq.command, kBadRequest);
      return int32Reply(rq.command, {0});
    default:
      // Gifts, chapter links and custom data are not offered by this service.
      return code(rq.command, kUnknownCommand);
  }
}

// The command number is the index, so the order of the names matters and a new one must stand at
// its command's number.
const char* commandName(uint32_t command) {
  static const char* const kNames[] = {"other", "create_user", "modify_user_name", "set_mission_points",
                                       "search_user_rank", "search_multi_points", "search_near_by",
                                       "gift_request", "gift_confirm", "chapter_request", "chapter_link",
                                       "search_rank_once", "search_my_position", "fix_referee", "search_referee"};
  return command < std::size(kNames) ? kNames[command] : "other";
}

// Judges by length first: a body longer than one byte gives false whatever it holds, so the -1 of
// fix referee shows only in isStoreFailure().
bool isErrorReply(std::span<const uint8_t> reply) {
  return reply.size() == kvlframe::kHeaderSize + 1 && reply[kvlframe::kHeaderSize] != kOk;
}

bool isStoreFailure(std::span<const uint8_t> request, std::span<const uint8_t> reply) {
  const auto rq = kvlframe::readHeader(request);
  const auto rp = kvlframe::readHeader(reply);
  if (!rq || !rp) return false;
  const auto body = reply.subspan(kvlframe::kHeaderSize);
  // This also covers a points request with a single entry, whose list of codes is one byte long.
  if (body.size() == 1) return body[0] == kStorageFailed;
  if (rp->command == kvlframe::kCreateUser && body.size() == 4 && getI32(body.data()) == 0)
    return request.size() == kvlframe::kHeaderSize + 4 + kDeviceSize && request[kvlframe::kHeaderSize + 4] != 0;
  if (rp->command == kvlframe::kFixReferee && body.size() == 4) return getI32(body.data()) == -1;
  if (rp->command == kvlframe::kSetMissionPoints)
    for (uint8_t c : body)
      if (c == kStorageFailed) return true;
  return false;
}

}  // namespace rankingsvc
