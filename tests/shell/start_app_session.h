#pragma once
// The app as the wired executable starts it, headless and in this process: the testing host, the
// start-up with the start menu as first scene, and the headless driver's commands. Each test
// executable runs one session per test (ctest runs every test case in its own process).
//
// cmd() runs one driver line and answers its JSON; helpers read the usual fields.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/my_user_helper.h"
#include "platform/testing/testing_host.h"
#include "shell/app_delegate.h"
#include "shell/start_scene.h"
#include "stage/app_options.h"
#include "stage/data/audio.h"
#include "stage/data/file_utils.h"
#include "stage/data/kv_store.h"
#include "stage/director.h"
#include "stage/driver/driver.h"
#include "stage/label.h"
#include "util/app_clock.h"

namespace menutest {

// 2026-03-02 10:00 local-ish; any fixed moment keeps runs repeatable.
inline constexpr int64_t kSessionStart = 1772445600;

struct SessionOptions {
  std::string locale = "en_US";
  // Testing-host answers given before start-up ("getAppChannelStatic 360").
  std::vector<std::string> answers;
  // Store values set before start-up (key, type, value) through the driver's setkv.
  std::vector<std::string> storeLines;
  // Runs after the host is installed and before start-up (registering game screens).
  std::function<void()> beforeStart;
};

class AppSession {
 public:
  explicit AppSession(const SessionOptions& o = {}) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessera-scene-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    dir_ = made ? made : "";

    stage::AppOptions options;
    options.headless = true;
    options.dataDir = dir_;
    options.resourceDir = TESSERA_RESOURCE_DIR;
    options.locale = o.locale;
    options.startTime = kSessionStart;
    options.settingsPath = dir_ + "/settings.json";
    stage::setAppOptions(options);
    auto& files = stage::FileUtils::instance();
    files.setWritableDir(dir_);
    files.setResourceRoot(options.resourceDir);
    stage::KeyValueStore::instance().open(dir_ + "/kvstore.db");
    // The profile is a process-wide cache: a session after another one starts from the new,
    // empty store's balance, as a fresh process would.
    ns_common::MyUserHelper::getInstance()->setTotalUserGold(0);
    appclock::enableSimulated(kSessionStart);
    stage::Label::setSystemFontLocale(o.locale);
    stage::Audio::instance().start(true);

    platform::installTestingHost(o.locale);
    for (const auto& a : o.answers) EXPECT_TRUE(platform::TestingHost::instance().setAnswer(a)) << a;
    for (const auto& line : o.storeLines) cmd("setkv " + line);
    if (o.beforeStart) o.beforeStart();
    shell::installStartMenu();
    EXPECT_TRUE(delegate_.applicationDidFinishLaunching());
    cmd("frames 2");
  }
  ~AppSession() {
    stage::Director::instance().reset();
    stage::KeyValueStore::instance().close();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // One driver line; the answer parsed. Fails the test when the answer is not ok.
  rapidjson::Document cmd(const std::string& line, bool expectOk = true) {
    bool quit = false;
    const stage::DriverReply reply = stage::Driver::execute(line, quit);
    rapidjson::Document doc;
    doc.Parse(stage::Driver::format(reply).c_str());
    if (expectOk) {
      EXPECT_TRUE(reply.ok) << line << ": " << reply.error;
    }
    return doc;
  }

  // The node of that name (the first), as the driver's find shows it; null object when absent.
  rapidjson::Document find(const std::string& name) {
    rapidjson::Document doc = cmd("find " + name);
    rapidjson::Document out;
    if (doc.HasMember("found") && doc["found"].IsObject()) out.CopyFrom(doc["found"], out.GetAllocator());
    return out;
  }
  bool exists(const std::string& name) { return find(name).IsObject(); }

  // Every node of the running scene, depth first.
  std::vector<rapidjson::Document> nodes() {
    rapidjson::Document tree = cmd("tree");
    std::vector<rapidjson::Document> out;
    if (tree.HasMember("tree")) collect(tree["tree"], out);
    return out;
  }
  // Nodes showing the picture, in tree order.
  std::vector<rapidjson::Document> withPicture(const std::string& picture) {
    std::vector<rapidjson::Document> out;
    for (auto& n : nodes())
      if (n.HasMember("picture") && picture == n["picture"].GetString()) out.push_back(std::move(n));
    return out;
  }

  // The host calls since the last call of this function.
  std::vector<platform::RecordedHostCall> hostCalls() { return platform::TestingHost::instance().takeCalls(); }
  static std::vector<std::string> methods(const std::vector<platform::RecordedHostCall>& calls) {
    std::vector<std::string> out;
    for (const auto& c : calls) out.push_back(c.method);
    return out;
  }
  static std::vector<std::string> toasts(const std::vector<platform::RecordedHostCall>& calls) {
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (c.method == "showHintStatic" && !c.args.empty()) out.push_back(platform::hostValueToString(c.args[0]));
    return out;
  }

  int gold() {
    rapidjson::Document v = cmd("kv User_Gold");
    return v.HasMember("value") && v["value"].IsInt() ? v["value"].GetInt() : 0;
  }

  // Taps the centre of the first node showing picture; false when there is none.
  bool tapPicture(const std::string& picture) {
    auto found = withPicture(picture);
    if (found.empty()) return false;
    cmd("tap " + std::to_string(found[0]["x"].GetFloat()) + " " + std::to_string(found[0]["y"].GetFloat()));
    return true;
  }

  // Lets seconds of app time pass in one long frame: timers due in between fire, the clocks move
  // on. For waits of many seconds, where frame-by-frame play would only cost time.
  void skip(double seconds) {
    appclock::advanceMillis(seconds * 1000.0);
    stage::Director::instance().frame(static_cast<float>(seconds));
    cmd("frames 1");
  }

  const std::string& dir() const { return dir_; }

 private:
  static void collect(const rapidjson::Value& node, std::vector<rapidjson::Document>& out) {
    rapidjson::Document copy;
    copy.CopyFrom(node, copy.GetAllocator());
    copy.RemoveMember("children");
    out.push_back(std::move(copy));
    if (node.HasMember("children"))
      for (const auto& child : node["children"].GetArray()) collect(child, out);
  }

  std::string dir_;
  shell::AppDelegate delegate_;
};

}  // namespace menutest
