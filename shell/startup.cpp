#include "shell/startup.h"

#include <mutex>
#include <utility>
#include <vector>

#include "framework/my_user_helper.h"
#include "framework/online/kvl_common_param_get.h"
#include "framework/ranking/game_base_info.h"
#include "framework/rating/reputation_rules.h"
#include "platform/settings.h"
#include "platform/zorvane_common.h"
#include "shell/base_scene.h"
#include "shell/language.h"
#include "shell/share_content.h"
#include "shell/store_notice.h"
#include "shell/tetris_free_dict.h"
#include "stage/data/kv_store.h"
#include "stage/director.h"
#include "util/app_clock.h"
#include "util/log.h"

namespace shell {

namespace {
constexpr const char* kTag = "startup";

struct Step {
  std::string name;
  std::function<void()> run;
};

struct Registry {
  std::mutex mutex;
  std::vector<Step> steps;
  SceneFactory firstScene;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

void addStartupStep(const std::string& name, std::function<void()> step) {
  auto& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  for (auto& s : r.steps)
    if (s.name == name) {
      s.run = std::move(step);
      return;
    }
  r.steps.push_back({name, std::move(step)});
}

void removeStartupStep(const std::string& name) {
  auto& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  std::erase_if(r.steps, [&](const Step& s) { return s.name == name; });
}

std::string startupStepNames() {
  auto& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  std::string out;
  for (const auto& s : r.steps) {
    if (!out.empty()) out += ',';
    out += s.name;
  }
  return out;
}

void setFirstSceneFactory(SceneFactory factory) {
  auto& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.firstScene = std::move(factory);
}

void giveFirstRunGift() {
  auto& kv = stage::KeyValueStore::instance();
  if (kv.getBool("giveGold", false)) return;
  ns_common::MyUserHelper::getInstance()->changeUserGold(kFirstRunGold);
  kv.setBool("giveGold", true);
  kv.flush();
}

bool runStartup() {
  // The host changes the balance through the raw profile; the cached profile follows it there.
  ns_common::MyUserHelper::installHostGoldBridge();
  giveFirstRunGift();

  // The rating settings are synchronised as part of the framework's start (once it succeeds).
  if (!zorvane::common::isAppInited()) zorvane::common::addInitAppStep(ns_common::KVL_SynReputationOnlineConfig);
  const bool started = zorvane::common::initApp();

  const int variant = applyLanguageSearchPaths();
  TLOGI(kTag, "language variant %d, system language %s", variant, PUB_GetSysLanguageStr());
  initShareContent();
  if (!initTrtrisFreeDict()) TLOGW(kTag, "the block puzzle's texts are missing");
  // The design area is 720 x 1280, stretched to the whole window at 60 frames a second; the
  // engine keeps it so for every scene.

  std::vector<Step> steps;
  SceneFactory factory;
  {
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    steps = r.steps;
    factory = r.firstScene;
  }
  for (auto& s : steps) {
    TLOGD(kTag, "start-up step %s", s.name.c_str());
    if (s.run) s.run();
  }

  // The ranking client registers this device in the background; no screen waits for it.
  const auto& settings = platform::settings();
  ns_common::CGameBaseInfo::Start(settings.rankingServer, settings.rankingPort, kRankingGameId);
  // The online parameters, share configuration and cross-promotion lists, once a day. Under the
  // simulated clock (headless) a pass runs only when the driver asks ("online-pass").
  auto* online = ns_common::KvlCommonParamGet::getInstance();
  ns_common::KvlCommonParamGet::Rhythm rhythm;
  rhythm.autoPasses = !appclock::isSimulated();
  online->setRhythm(rhythm);
  online->init();

  stage::Scene* first = factory ? factory() : nullptr;
  if (!first) first = CBaseScene::create();
  stage::Director::instance().runWithScene(first);
  // Over the first scene, so the player sees it.
  showStoreNotice();
  return started;
}

}  // namespace shell
