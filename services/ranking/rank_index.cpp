/*
 * Keeps two views of each key's points in step: a map from user to value, and a tree sorted by
 * (ordering value, user id) that can count the entries before a given one. Writes go through offer
 * or load, which change both views together; reads turn tree positions into ranks. Because the
 * ordering value is negated when higher is better, the best entry is first under either
 * preference.
 */
#include "services/ranking/rank_index.h"

#include <limits>

namespace rankingsvc {

char RankIndex::preference(const std::string& key) const {
  auto it = boards_.find(key);
  return it == boards_.end() ? '1' : it->second.pref;
}

bool RankIndex::offer(const std::string& key, char pref, int32_t userId, int32_t value) {
  auto [it, fresh] = boards_.try_emplace(key);
  Board& b = it->second;
  // Only the call that creates the board sets its preference; later calls with another one are
  // ranked by the first. Anything but '0' counts as '1'.
  if (fresh) b.pref = pref == '0' ? '0' : '1';
  auto old = b.values.find(userId);
  if (old != b.values.end()) {
    // An equal value is not better, so resubmitting the same score changes nothing and answers
    // false.
    if (!better(b.pref, value, old->second)) return false;
    // The tree entry is found by its old value, so it must be erased before old->second is
    // overwritten; otherwise a stale entry would stay and the user would be counted twice.
    b.order.erase(Order{orderValue(b.pref, old->second), userId});
    old->second = value;
  } else {
    b.values.emplace(userId, value);
  }
  b.order.insert(Order{orderValue(b.pref, value), userId});
  return true;
}

void RankIndex::load(const std::string& key, char pref, int32_t userId, int32_t value) {
  auto [it, fresh] = boards_.try_emplace(key);
  Board& b = it->second;
  if (fresh) b.pref = pref == '0' ? '0' : '1';
  auto old = b.values.find(userId);
  // Unlike offer, this replaces the value even with a worse one, but it must still remove the old
  // tree entry first.
  if (old != b.values.end()) b.order.erase(Order{orderValue(b.pref, old->second), userId});
  b.values[userId] = value;
  b.order.insert(Order{orderValue(b.pref, value), userId});
}

RankCounts RankIndex::counts(const std::string& key, int32_t value) const {
  RankCounts c;
  auto it = boards_.find(key);
  if (it == boards_.end()) return c;
  const Board& b = it->second;
  const int64_t v = orderValue(b.pref, value);
  const auto lowest = std::numeric_limits<int32_t>::min();
  // Pairing a value with the lowest user id gives the position before all its ties. With 50, 40,
  // 40, 30 under '1', asking for 40 searches from -40 and -39: before is 1 and upTo is 3, so 1 is
  // better, 2 are equal and 1 is worse. The 64-bit v + 1 cannot overflow.
  const int32_t before = static_cast<int32_t>(b.order.order_of_key(Order{v, lowest}));
  const int32_t upTo = static_cast<int32_t>(b.order.order_of_key(Order{v + 1, lowest}));
  c.better = before;
  c.equal = upTo - before;
  c.worse = static_cast<int32_t>(b.order.size()) - upTo;
  return c;
}

UserStanding RankIndex::standing(const std::string& key, int32_t userId) const {
  UserStanding s;
  auto it = boards_.find(key);
  if (it == boards_.end()) return s;
  const Board& b = it->second;
  s.total = static_cast<int32_t>(b.order.size());
  if (!b.order.empty()) {
    const int64_t first = b.order.begin()->first;
    s.best = static_cast<int32_t>(b.pref == '1' ? -first : first);
  }
  auto mine = b.values.find(userId);
  if (mine != b.values.end()) {
    s.value = mine->second;
    // The position includes the user id, so tied players get different ranks, the lower id first.
    s.rank = static_cast<int32_t>(b.order.order_of_key(Order{orderValue(b.pref, mine->second), userId})) + 1;
  }
  return s;
}

std::vector<RankRecord> RankIndex::range(const std::string& key, int32_t firstRank, int32_t count) const {
  std::vector<RankRecord> out;
  auto it = boards_.find(key);
  if (it == boards_.end() || count <= 0) return out;
  const Board& b = it->second;
  if (firstRank < 1) firstRank = 1;
  const int64_t size = static_cast<int64_t>(b.order.size());
  if (firstRank > size) return out;
  auto pos = b.order.find_by_order(static_cast<size_t>(firstRank - 1));
  // The sum is widened to 64 bits so that a large count cannot overflow it. Names stay empty here.
  for (int32_t rank = firstRank; pos != b.order.end() && rank < firstRank + int64_t(count); ++pos, ++rank) {
    RankRecord r;
    r.userId = pos->second;
    r.value = static_cast<int32_t>(b.pref == '1' ? -pos->first : pos->first);
    r.rank = rank;
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace rankingsvc
