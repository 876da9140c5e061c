#pragma once
// The sets of the older Redis key layout, "board:<key>" with the user id as plain decimal member
// and the value as plain score, moved into today's layout (redis_layout.h) at start-up.
//
// Each older point is offered to today's set as a submission is: it stays only when it is better
// than what the player has there. So the move can run again, or in two service instances at once,
// and the sets come out the same; the older sets are left as they were. Once a move went through
// the key "layout" under the prefix says so, and later starts do not look again.
#include <string>

#include "services/ranking/redis_link.h"

namespace rankingsvc {

struct LayoutMove {
  bool ok = false;
  std::string error;  // when not ok: what failed
  long sets = 0;      // older sets read
  long points = 0;    // older points offered to today's sets
  long skipped = 0;   // members that are no user id, scores that are no value, keys of another type
};

LayoutMove moveOlderLayout(RedisLink& link, const std::string& prefix);

// The key under the prefix that says the older sets were moved, and its value then.
inline constexpr const char* kLayoutKey = "layout";
inline constexpr const char* kLayoutMoved = "2";

// A SCAN pattern that matches `literal` itself and then anything: the prefix is the operator's
// text, and a '*' or '[' in it must not reach another prefix's keys.
std::string literalPrefixPattern(const std::string& literal);

}  // namespace rankingsvc
