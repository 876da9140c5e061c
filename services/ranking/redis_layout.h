#pragma once
// How the Redis store writes a ranking: the sorted set of a key, and its members and scores. The
// store and the move of older sets into this layout share it, so both write the same bytes.
#include <cstdint>
#include <cstdio>
#include <string>

namespace rankingsvc {

// The sorted set of one ranking key, under the store's prefix.
inline std::string rankSetKey(const std::string& prefix, const std::string& key) { return prefix + "rank:" + key; }
// The key's preference, '1' or '0', fixed by its first submission.
inline std::string preferenceKey(const std::string& prefix, const std::string& key) { return prefix + "pref:" + key; }

// A member is the user id in ten digits, so members of equal score sort by user id.
inline std::string rankMember(int32_t userId) {
  char text[16];
  std::snprintf(text, sizeof text, "%010d", userId);
  return text;
}

// Scores are stored so that ascending order is best first.
inline long long storedScore(char pref, int32_t value) { return pref == '1' ? -(long long)value : value; }
inline int32_t valueOfScore(char pref, long long score) { return static_cast<int32_t>(pref == '1' ? -score : score); }

}  // namespace rankingsvc
