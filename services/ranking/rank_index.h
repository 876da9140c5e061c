#pragma once
// The points of every key in memory, ordered best first, with rank look-ups in O(log n): the
// embedded store answers every read from here and keeps SQLite only for durability.
//
// Not thread-safe: the embedded store guards it.
#include <cstdint>
#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "services/ranking/ranking_store.h"

namespace rankingsvc {

class RankIndex {
 public:
  // The key's preference, fixed at its first use; '1' when the key is new and none is given.
  char preference(const std::string& key) const;
  // Records a value, keeping the better one. Answers whether anything changed.
  bool offer(const std::string& key, char pref, int32_t userId, int32_t value);
  // Puts a stored value in place as it is (loading).
  void load(const std::string& key, char pref, int32_t userId, int32_t value);

  RankCounts counts(const std::string& key, int32_t value) const;
  UserStanding standing(const std::string& key, int32_t userId) const;
  // (userId, value, rank) of the records ranked firstRank .. firstRank + count - 1.
  std::vector<RankRecord> range(const std::string& key, int32_t firstRank, int32_t count) const;

 private:
  // Best first: higher-is-better keys store the negated value.
  using Order = std::pair<int64_t, int32_t>;  // (ordering value, user id)
  using Tree = __gnu_pbds::tree<Order, __gnu_pbds::null_type, std::less<Order>,
                                __gnu_pbds::rb_tree_tag,
                                __gnu_pbds::tree_order_statistics_node_update>;
  struct Board {
    char pref = '1';
    Tree order;
    std::unordered_map<int32_t, int32_t> values;  // user id -> value
  };
  static int64_t orderValue(char pref, int32_t value) { return pref == '1' ? -int64_t(value) : value; }
  static bool better(char pref, int32_t a, int32_t b) { return pref == '1' ? a > b : a < b; }

  std::unordered_map<std::string, Board> boards_;
};

}  // namespace rankingsvc
