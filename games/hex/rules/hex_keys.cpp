/*
 * Builds store keys and level file paths by joining one or two numbers to a fixed prefix.
 * Arguments are indices from 0, and the names count from 1, except in unlocked, which writes the
 * index as it is: level 0 gives now_challenge_pass_0 but pjlbx_pass_num_1.
 */
#include "games/hex/rules/hex_keys.h"

namespace pjlbx::keys {
namespace {

std::string numbered(const char* prefix, int a) { return prefix + std::to_string(a); }
std::string numbered(const char* prefix, int a, int b) {
  return prefix + std::to_string(a) + "_" + std::to_string(b);
}

}  // namespace

std::string unlocked(int level) { return numbered("now_challenge_pass_", level); }
std::string passCount(int level) { return numbered("pjlbx_pass_num_", level + 1); }
std::string passNew(int level) { return numbered("pjlbx_pass_new_", level + 1); }
std::string bestTime(int level, int pass) {
  return numbered("pjlbx_min_pass_time_", level + 1, pass + 1);
}
std::string boxOpen(int level, int pass) {
  return numbered("pjlbx_is_open_box_", level + 1, pass + 1);
}
std::string currentPage(int level) { return numbered("choose_pass_cur_page_", level + 1); }
// Level 0, pass 4 gives levelsLayer/pass/1_5.tmx.
std::string packagedPassFile(int level, int pass) {
  return numbered("levelsLayer/pass/", level + 1, pass + 1) + ".tmx";
}
std::string updatePassFile(int level, int pass) {
  return numbered("hex_update/", level + 1, pass + 1) + ".tmx";
}

}  // namespace pjlbx::keys
