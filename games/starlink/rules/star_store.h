// The stored values star link reads and writes, behind a small interface so that the progress
// rules run against the engine's key-value store in the app and against memory in tests.
#pragma once

#include <map>
#include <string>

namespace starlink {

class StarStore {
 public:
  virtual ~StarStore() = default;
  virtual int GetInt(const std::string& key, int fallback) = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual bool GetBool(const std::string& key, bool fallback) = 0;
  virtual void SetBool(const std::string& key, bool value) = 0;
};

class MemoryStarStore : public StarStore {
 public:
  int GetInt(const std::string& key, int fallback) override {
    auto it = ints_.find(key);
    return it == ints_.end() ? fallback : it->second;
  }
  void SetInt(const std::string& key, int value) override { ints_[key] = value; }
  bool GetBool(const std::string& key, bool fallback) override {
    auto it = bools_.find(key);
    return it == bools_.end() ? fallback : it->second;
  }
  void SetBool(const std::string& key, bool value) override { bools_[key] = value; }
  bool Has(const std::string& key) const { return ints_.count(key) || bools_.count(key); }

 private:
  std::map<std::string, int> ints_;
  std::map<std::string, bool> bools_;
};

// Key names, each with the number it is formatted with.
namespace keys {
inline constexpr const char* kChooseLevel = "star_link_choose_level";
inline constexpr const char* kChoosePass = "star_link_choose_pass";
inline constexpr const char* kOpenLevel = "star_link_open_level";
inline constexpr const char* kHintNum = "star_link_hint_num";
inline constexpr const char* kIsGuide = "star_link_is_guide";
inline constexpr const char* kIsFirstPlay = "star_link_is_first_play";
inline constexpr const char* kHadUpdated = "star_link_had_updated";
inline constexpr const char* kLastLevel = "star_last_choose_level";
inline constexpr const char* kLastPass = "star_last_choose_pass";
inline constexpr const char* kWatchedVideo = "Star_link_user_has_watch_video";
inline constexpr const char* kHasPopup = "star_link_has_popup_layer";
std::string PassNum(int level);          // "star_link_pass_num_%d" (L + 1)
std::string HasPassNum(int level);       // "star_link_has_pass_num_%d" (L)
std::string PassNew(int level);          // "star_link_pass_new_%d" (L + 1)
std::string HasFinish(int level, int pass);  // "star_link_has_finish_%d_%d"
std::string GameHint(int colour);        // "star_link_game_hint_%d"
std::string CurPage(int level);          // "choose_pass_cur_page_%d" (L + 1)
}  // namespace keys

inline constexpr int kDefaultPassCount = 50;
inline constexpr int kDefaultOpenLevel = 2;
inline constexpr int kDefaultHints = 8;

}  // namespace starlink
