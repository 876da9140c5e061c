#pragma once
// The key-value store keys of the hex tangram, and its file names.
#include <string>

namespace pjlbx::keys {

inline constexpr const char* kChooseLevel = "pjlbx_choose_level";
inline constexpr const char* kChoosePass = "pjlbx_choose_pass";
inline constexpr const char* kHintTimes = "pjlbx_game_hint_times";
inline constexpr const char* kHintAddNum = "pjlbx_hint_add_num";
inline constexpr const char* kGuide = "pjlbx_game_guide";
inline constexpr const char* kHasPopup = "pjlbx_has_popup_layer";
inline constexpr const char* kIsGameLayer = "is_pjlbx_gameLayer";
inline constexpr const char* kEndLayer = "pjlbx_end_layer";
inline constexpr const char* kStitial = "pjlbx_game_stitial";
inline constexpr const char* kWatchVideo = "is_watch_video";
inline constexpr const char* kHadUpdated = "pjlbx_had_updated";
inline constexpr const char* kUpdateName = "hex_update";

// level: difficulty index from 0; pass: index from 0. Beside each key: the numbers its name is
// written with (stored progress keeps these names, so they never change).
std::string unlocked(int level);              // "now_challenge_pass_%d" (L)
std::string passCount(int level);             // "pjlbx_pass_num_%d" (L + 1)
std::string passNew(int level);               // "pjlbx_pass_new_%d" (L + 1)
std::string bestTime(int level, int pass);    // "pjlbx_min_pass_time_%d_%d" (L + 1, P + 1)
std::string boxOpen(int level, int pass);     // "pjlbx_is_open_box_%d_%d" (L + 1, P + 1)
std::string currentPage(int level);           // "choose_pass_cur_page_%d" (L + 1)

// Level files: the packaged pass and the downloaded one (below the writable folder).
std::string packagedPassFile(int level, int pass);  // "levelsLayer/pass/%d_%d.tmx"
std::string updatePassFile(int level, int pass);    // "hex_update/%d_%d.tmx"

}  // namespace pjlbx::keys
