/*
 * Gives the star link screens one shared way to stored values, texts, sounds, map files and each
 * other. The difficulty and pass picked on one screen reach the next through the key-value store,
 * not through arguments. PassesHeld and LoadPassMap read the same stored flag to decide between
 * the built-in maps and the update folder, so the count and the files agree. The text table and
 * the pass counts stay in statics without a lock once they are read. SetScreenMakers has to run
 * before the level, pass or game screen can open.
 */
#include "games/starlink/common/star_common.h"

#include <tinyxml2.h>

#include <optional>
#include <unordered_map>

#include "framework/my_user_helper.h"
#include "games/starlink/rules/star_progress.h"
#include "shell/audio_helpers.h"
#include "shell/start_scene.h"
#include "stage/data/file_utils.h"
#include "stage/data/kv_store.h"
#include "stage/director.h"
#include "stage/scene.h"
#include "util/log.h"

namespace starlink {
namespace {

// Holds no values of its own: each call goes straight to the engine's single store, so a write
// made through it shows in the next read.
class EngineStore : public StarStore {
 public:
  int GetInt(const std::string& key, int fallback) override { return kv().getInt(key, fallback); }
  void SetInt(const std::string& key, int value) override { kv().setInt(key, value); }
  bool GetBool(const std::string& key, bool fallback) override { return kv().getBool(key, fallback); }
  void SetBool(const std::string& key, bool value) override { kv().setBool(key, value); }

 private:
  static stage::KeyValueStore& kv() { return stage::KeyValueStore::instance(); }
};

// A local static is built on first use, so a registration that runs during static initialisation
// still finds it ready.
ScreenMakers& Makers() {
  static ScreenMakers makers;
  return makers;
}

void ReplaceWith(stage::Scene* scene) {
  if (!scene) return;
  stage::Director& director = stage::Director::instance();
  // A second tap during a running fade is dropped here. The scene passed in has already been made
  // by then.
  if (director.inTransition()) return;
  director.replaceSceneWithFade(scene, 0.3f, stage::Color3B(30, 30, 30));
}

}  // namespace

StarStore& Store() {
  static EngineStore store;
  return store;
}

int CurrentLevel() {
  const int level = Store().GetInt(keys::kChooseLevel, 0);
  // A stored number outside the range falls back to 0, so callers can use the result as an index
  // without checking it again.
  return level >= 0 && level < kDifficultyCount ? level : 0;
}
int CurrentPass() {
  const int pass = Store().GetInt(keys::kChoosePass, 0);
  return pass >= 0 && pass < kMaxPassCount ? pass : 0;
}

namespace {
// One slot per difficulty; an empty slot means "not counted yet", which a plain 0 could not tell
// apart from a folder that holds nothing.
std::optional<int> g_held[kDifficultyCount];
}  // namespace

int PassesHeld(int level) {
  if (level < 0 || level >= kDifficultyCount) return 0;
  // This test comes before the cache, so nothing is counted or kept while no package is applied.
  // The range test above it guards the index into g_held.
  if (!Store().GetBool(keys::kHadUpdated, false)) return kPassesPerFile;
  if (!g_held[level]) {
    g_held[level] = PassesHeldInPackage(GridSizeOf(level), kMaxPassCount, [](const std::string& name) -> std::optional<std::string> {
      std::string bytes;
      stage::FileUtils& files = stage::FileUtils::instance();
      // An unreadable file is handed on as "nothing", which keeps it distinct from a file that was
      // read and is empty.
      if (!files.readFile(files.writableDir() + kUpdateName + "/" + name, bytes)) return std::nullopt;
      return bytes;
    });
  }
  return *g_held[level];
}

void ForgetPassesHeld() {
  // Has to follow a change of the package's files; otherwise PassesHeld goes on answering with the
  // count it took before.
  for (auto& held : g_held) held.reset();
}

int PassCountOf(int level) { return PassCount(Store(), level, PassesHeld(level)); }

namespace {

// The texts file is read once: every label of every popup asks for its text.
bool LoadTexts(std::unordered_map<std::string, std::string>& out) {
  std::string text;
  if (!stage::FileUtils::instance().readFile("starLinkContent.xml", text) || text.empty()) return false;
  // Whitespace is preserved so that blanks and line breaks inside a text reach the label as
  // written.
  tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS || !doc.RootElement()) return false;
  for (const tinyxml2::XMLElement* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
    // The first element of a name counts, and only text is a value.
    const tinyxml2::XMLNode* first = e->FirstChild();
    const tinyxml2::XMLText* t = first ? first->ToText() : nullptr;
    // emplace leaves an existing entry alone, which is what makes the first element of a name win.
    out.emplace(e->Name(), t && t->Value() ? t->Value() : "");
  }
  return true;
}

}  // namespace

std::string Text(const std::string& key) {
  static std::unordered_map<std::string, std::string> texts;
  static bool loaded = false;
  // Only success is remembered: after a failed load each later call tries the file again and logs
  // again.
  if (!loaded && !(loaded = LoadTexts(texts))) {
    TLOGE("NDK_OUTPUT", "starLinkContent.xml not found or unreadable, %s, %d", __FILE__, __LINE__);
    return "";
  }
  auto it = texts.find(key);
  return it == texts.end() ? "" : it->second;
}

void PlayButtonSound() {
  if (ns_common::MyUserHelper::getInstance()->GetMusicSwitch()) AudioPlaySound("btnPress.mp3");
}
void PlayChooseSound() {
  if (ns_common::MyUserHelper::getInstance()->GetSoundSwitch()) AudioPlaySound("sl_sound/button.mp3");
}

bool LoadPassMap(int level, int pass, StarMap& out) {
  const int n = GridSizeOf(level);
  stage::FileUtils& files = stage::FileUtils::instance();
  std::string path = MapFileName(n, pass);
  // Passes count from 0, so with 50 passes in the built-in file, pass 49 is its last and pass 50
  // is looked up in the update folder whatever the flag says.
  if (pass >= kPassesPerFile || Store().GetBool(keys::kHadUpdated, false))
    path = files.writableDir() + kUpdateName + "/" + path;
  std::string text, error;
  if (!files.readFile(path, text)) {
    TLOGE("NDK_OUTPUT", "star link map %s cannot be read, %s, %d", path.c_str(), __FILE__, __LINE__);
    return false;
  }
  // The grid size is checked after the entry was read into out, so a false answer can leave out
  // changed; callers must go by the result.
  if (!ReadMapEntry(text, MapElementOfPass(pass), out, error) || out.n != n) {
    TLOGE("NDK_OUTPUT", "star link map %s pass %d unusable: %s, %s, %d", path.c_str(), pass + 1,
          error.empty() ? "wrong grid size" : error.c_str(), __FILE__, __LINE__);
    return false;
  }
  return true;
}

void SetScreenMakers(ScreenMakers makers) { Makers() = std::move(makers); }

namespace {
void Open(const std::function<stage::Scene*()>& make, const char* which) {
  // Calling an empty std::function would throw, so a missing maker is logged and the current
  // screen stays.
  if (!make) {
    TLOGE("NDK_OUTPUT", "star link %s screen has no maker; the game was not registered", which);
    return;
  }
  ReplaceWith(make());
}
}  // namespace

void OpenStartMenu() { ReplaceWith(CStartScene::create()); }
void OpenLevelSelection() { Open(Makers().levels, "level"); }
void OpenPassSelection() { Open(Makers().passes, "pass"); }
void OpenGame() { Open(Makers().game, "game"); }

bool PayCoinVideo(int code) {
  // Any other code leaves both the gold and the stored mark untouched.
  if (code != 0) return false;
  ns_common::MyUserHelper::getInstance()->changeUserGold(100);
  Store().SetBool(keys::kWatchedVideo, true);
  return true;
}

}  // namespace starlink
