#include "framework/online/kvl_common_param_get.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "framework/local_date.h"
#include "framework/my_user_helper.h"
#include "framework/online/ads_target.h"
#include "framework/online/http_fetch.h"
#include "framework/online/utf8_text.h"
#include "platform/settings.h"
#include "platform/zorvane_common.h"
#include "stage/data/atomic_file.h"
#include "stage/data/file_utils.h"
#include "stage/data/kv_store.h"
#include "util/app_clock.h"
#include "util/config_file_parser.h"
#include "util/log.h"

namespace ns_common {

namespace {
constexpr const char* kTag = "online";
constexpr const char* kCacheFormatKey = "CODE_ADSCONFIG";
// The positions this app shows: the promotion button's list and the lists of the other screens.
constexpr int kFetchedPositions[] = {1, 11, 12, 13, 14, 15, 16, 17, 18};

KvlCommonParamGet* g_instance = nullptr;
std::mutex g_instanceLock;

std::string writable(const std::string& name) { return stage::FileUtils::instance().writableDir() + name; }

// The file when it holds at most max bytes; a longer one comes back cut to max + 1, which no
// reader of at most max bytes takes for whole.
std::optional<std::string> readSmallFile(const std::string& path, size_t max) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(max + 1, '\0');
  in.read(bytes.data(), std::streamsize(max + 1));
  bytes.resize(size_t(in.gcount()));
  return bytes;
}

// A reader (the promotion button, the next start) finds the old file or the new one, whole.
bool writeFileAtomically(const std::string& path, const std::string& bytes) {
  const stage::FileWrite w = stage::writeFileAtomically(path, bytes);
  if (!w) TLOGW(kTag, "cannot write %s: %s", path.c_str(), w.why().c_str());
  return w.ok;
}
}  // namespace

struct KvlCommonParamGet::Fetched {
  // True when the server gave a usable status, 200 or 404, even if the text could not be parsed;
  // fetchAdsLists uses it to decide whether the day is done.
  bool answered = false;
  std::optional<AdsList> changed;  // a new version (or a closing) to take over
};

KvlCommonParamGet* KvlCommonParamGet::getInstance() {
  std::lock_guard<std::mutex> guard(g_instanceLock);
  if (!g_instance) g_instance = new KvlCommonParamGet();
  return g_instance;
}

// The pointer is taken out under the lock but deleted outside it, because the destructor joins the
// worker and getInstance() should not be blocked for that long. A later getInstance() creates a
// new object that needs its own init().
void KvlCommonParamGet::destroy() {
  KvlCommonParamGet* doomed = nullptr;
  {
    std::lock_guard<std::mutex> guard(g_instanceLock);
    doomed = g_instance;
    g_instance = nullptr;
  }
  delete doomed;
}

KvlCommonParamGet::~KvlCommonParamGet() {
  running_.store(false);
  {
    // Taking wakeLock_ after clearing running_ prevents a lost wake-up: a worker that has just
    // found running_ true is already waiting by the time the lock is free, so the notification
    // reaches it. The join still lasts until a request in progress ends.
    std::lock_guard<std::mutex> guard(wakeLock_);
    wake_.notify_all();
  }
  if (worker_.joinable()) worker_.join();
}

std::string KvlCommonParamGet::cacheFileName(int position) { return "adsinfo" + std::to_string(position) + ".txt"; }

std::string KvlCommonParamGet::pictureFileName(int position, int record) {
  return "picads" + std::to_string(position) + "_" + std::to_string(record) + "_s.png";
}

void KvlCommonParamGet::setRhythm(const Rhythm& r) {
  if (!running_.load()) rhythm_ = r;  // the worker reads it without a lock once it runs
}

void KvlCommonParamGet::init() {
  namespace zc = zorvane::common;
  if (running_.load()) return;  // once per process: the worker owns everything below now
  // The share action reads share text and link 1 of the configuration this worker fetches.
  zc::setShareConfigSource([](bool link, int n) {
    auto* profile = MyUserHelper::getInstance();
    return link ? profile->getShareUrl(n) : profile->getShareContent(n);
  });
  static std::once_flag atExit;
  // Stopped before the stores it writes are torn down at exit.
  std::call_once(atExit, [] { std::atexit([] { KvlCommonParamGet::destroy(); }); });
  const auto& s = platform::settings();
  facts_.package = zc::getAppPkgName();
  facts_.channel = zc::getAppChannel();
  facts_.version = zc::getVersionName();
  facts_.language = zc::systemLanguageCode(zc::getSystemLanguage());
  facts_.deviceId = zc::getDeviceId();
  facts_.shareServer = s.shareServer;
  facts_.adsServer = s.adsServer;
  facts_.timeServer = s.timeServer;
  facts_.timePort = s.timePort;

  auto& kv = stage::KeyValueStore::instance();
  moreAds_ = kv.getInt("KVL_MoreAdsOpen" + facts_.version, 1);
  if (kv.getInt(kCacheFormatKey, 0) != kAdsCacheFormat) {
    for (int p = 1; p <= kAdsPositions; ++p) writeFileAtomically(writable(cacheFileName(p)), "version:0;");
    kv.setInt(kCacheFormatKey, kAdsCacheFormat);
    kv.flush();
  }
  for (int p = 1; p <= kAdsPositions; ++p) {
    const auto text = readSmallFile(writable(cacheFileName(p)), kAdsCacheTextMax);
    auto list = text && text->size() <= kAdsCacheTextMax ? parseCacheFile(*text) : std::nullopt;
    if (text && !list) TLOGW(kTag, "cache file %s is damaged; the list stays closed", cacheFileName(p).c_str());
    publish(p, list && !list->closed ? std::make_shared<const AdsList>(std::move(*list)) : nullptr);
  }
  running_.store(true);
  worker_ = std::thread([this] { workerLoop(); });
}

// ---- the main thread's side -----------------------------------------------------------------

void KvlCommonParamGet::publish(int position, std::shared_ptr<const AdsList> list) {
  std::lock_guard<std::mutex> guard(lock_);
  // The position is not checked here; callers pass 1 to kAdsPositions. The shown index is reset
  // under the same lock, as the old one could lie beyond the new order.
  lists_[position - 1] = std::move(list);
  shown_[position - 1] = 0;
}

std::shared_ptr<const AdsList> KvlCommonParamGet::list(int position) const {
  if (position < 1 || position > kAdsPositions) return nullptr;
  std::lock_guard<std::mutex> guard(lock_);
  // The caller gets shared ownership, so its list stays valid while the worker publishes another.
  return lists_[position - 1];
}

int KvlCommonParamGet::pictureCount(int position) const {
  return position < 1 || position > kAdsPositions ? 0 : pictures_[position - 1].load();
}

std::optional<ServerTimeRecord> KvlCommonParamGet::serverTime() const {
  std::lock_guard<std::mutex> guard(lock_);
  return serverTime_;
}

int KvlCommonParamGet::setShowAdsNext(int listIndex) {
  if (listIndex < 0 || listIndex >= kAdsPositions) return -1;
  std::lock_guard<std::mutex> guard(lock_);
  const auto& l = lists_[listIndex];
  if (!l || l->closed) return -1;
  // The index wraps around: with three order entries it runs 0, 1, 2, 0. An open list with an
  // empty order still returns 0, though nothing moves.
  if (!l->order.empty()) shown_[listIndex] = (shown_[listIndex] + 1) % int(l->order.size());
  return 0;
}

int KvlCommonParamGet::getShowAdsPicPath(int listIndex, std::string& path) {
  if (listIndex < 0 || listIndex >= kAdsPositions) return -1;
  int record = -1;
  {
    std::lock_guard<std::mutex> guard(lock_);
    const auto& l = lists_[listIndex];
    // The index test also covers an empty order, where index 0 is already out of range.
    if (!l || l->closed || shown_[listIndex] >= int(l->order.size())) return -1;
    record = l->order[size_t(shown_[listIndex])];
  }
  // The disk is looked at after the lock is released. List index 0 with record 3 leads to
  // "picads1_3_s.png"; path is left untouched on failure.
  const std::string full = writable(pictureFileName(listIndex + 1, record));
  std::error_code ec;
  if (!std::filesystem::is_regular_file(full, ec)) return -1;
  path = full;
  return 0;
}

int KvlCommonParamGet::getShowAdsURLPath(int listIndex, std::string& target) {
  if (listIndex < 0 || listIndex >= kAdsPositions) return -1;
  std::shared_ptr<const AdsList> l;
  int shown = 0;
  {
    std::lock_guard<std::mutex> guard(lock_);
    // Pointer and index are copied under one lock, so they belong together; the target is then
    // built without holding it. Order entries were checked against the record count when the list
    // was parsed.
    l = lists_[listIndex];
    shown = shown_[listIndex];
  }
  if (!l || l->closed || shown >= int(l->order.size())) return -1;
  const AdTarget t = adTargetFor(listIndex, l->records[size_t(l->order[size_t(shown)])], {facts_.deviceId});
  target = t.target;
  return t.mode;
}

void KvlCommonParamGet::setShowNext() {
  std::lock_guard<std::mutex> guard(lock_);
  showNext_ = (showNext_ + 1) % kAdsPositions;
}

int KvlCommonParamGet::showNextIndex() const {
  std::lock_guard<std::mutex> guard(lock_);
  return showNext_;
}

// ---- the worker -------------------------------------------------------------------------------

void KvlCommonParamGet::requestPass() {
  std::lock_guard<std::mutex> guard(wakeLock_);
  // Requests made before the worker looks at the flag merge into one pass; one made during a pass
  // leads to another pass afterwards.
  passRequested_ = true;
  wake_.notify_all();
}

bool KvlCommonParamGet::waitForPasses(int n, int timeoutMs) {
  std::unique_lock<std::mutex> guard(wakeLock_);
  // n is compared with the running total of passes, not with those since this call. False means
  // the timeout came first.
  return passDone_.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return passes_.load() >= n; });
}

bool KvlCommonParamGet::sleepCycles(int cycles) {
  std::unique_lock<std::mutex> guard(wakeLock_);
  // Ends early on a stop or a requested pass; the result tells whether the worker should go on.
  // The widening to 64 bits happens before the multiplication so that it cannot overflow an int.
  wake_.wait_for(guard, std::chrono::milliseconds(int64_t(rhythm_.cycleMs) * cycles),
                 [&] { return !running_.load() || passRequested_; });
  return running_.load();
}

int KvlCommonParamGet::cyclesToNextPass(int failedPasses, int cyclesPerPass) {
  const int doublings = std::clamp(failedPasses, 0, 5);
  const int64_t cycles = int64_t(std::max(cyclesPerPass, 1)) << doublings;
  return int(std::min<int64_t>(cycles, INT32_MAX));
}

void KvlCommonParamGet::workerLoop() {
  int cycle = 0;
  int nextPass = 1;  // the first cycle makes a pass
  // The worker's own source: the shared one feeds the games' rules on the main thread, and a
  // draw from here at a moment of its own would change what a seeded run deals.
  std::minstd_rand spread(std::random_device{}());
  while (running_.load()) {
    ++cycle;
    bool requested = false;
    {
      std::lock_guard<std::mutex> guard(wakeLock_);
      requested = passRequested_;
      passRequested_ = false;
    }
    if (!requested && (!rhythm_.autoPasses || cycle < nextPass)) {
      if (!sleepCycles(1)) return;
      continue;
    }
    // Just after midnight every device would ask at once; each waits a little first.
    if (!requested && appclock::localTime(appclock::nowSeconds()).tm_hour == 0 && rhythm_.spreadSteps > 0) {
      if (!sleepCycles(std::uniform_int_distribution<int>(0, rhythm_.spreadSteps)(spread))) return;
    }
    const bool answered = pass();
    failedPasses_.store(answered ? 0 : std::min(failedPasses_.load() + 1, 1000));
    nextPass = cycle + cyclesToNextPass(failedPasses_.load(), rhythm_.cyclesPerPass);
    {
      std::lock_guard<std::mutex> guard(wakeLock_);
      passes_.fetch_add(1);
      passDone_.notify_all();
    }
  }
}

bool KvlCommonParamGet::pass() {
  answered_ = false;
  fetchServerTime();
  if (!running_.load()) return answered_;
  const int today = todayStamp();
  const bool share = MyUserHelper::getInstance()->getCheckShareConfigTime() != today;
  const bool lists = readUpdateDay() != today;
  if (share) fetchShareConfig();
  if (lists) fetchAdsLists();
  // A pass with nothing to fetch asked no server and is no failure.
  return answered_ || (!share && !lists);
}

HttpAnswer KvlCommonParamGet::fetch(const std::string& url, const std::string& tag) {
  HttpAnswer a = httpFetch(url, tag);
  if (a.code != 0) answered_ = true;
  return a;
}

void KvlCommonParamGet::fetchServerTime() {
  for (int attempt = 0; attempt < rhythm_.timeAttempts && running_.load(); ++attempt) {
    if (auto t = FetchServerTime(facts_.timeServer, facts_.timePort)) {
      answered_ = true;
      std::lock_guard<std::mutex> guard(lock_);
      serverTime_ = *t;
      serverTimeTick_ = appclock::tickMillis();
      return;
    }
    if (attempt + 1 < rhythm_.timeAttempts) {
      std::unique_lock<std::mutex> guard(wakeLock_);
      wake_.wait_for(guard, std::chrono::milliseconds(rhythm_.timeRetryMs), [&] { return !running_.load(); });
    }
  }
  TLOGD(kTag, "no server clock this pass");
}

void KvlCommonParamGet::fetchShareConfig() {
  const std::string url = facts_.shareServer + "/ShareServer/getShare.do?type=1&gameid=" + std::to_string(kAdsGameId) +
                          "&pkg=" + urlEncode(facts_.package) + "&chnl=" + urlEncode(facts_.channel) +
                          "&lang=" + urlEncode(facts_.language) + "&iosid=0&appver=" + urlEncode(facts_.version) +
                          "&kvlver=1.0";
  const HttpAnswer a = fetch(url, "shareconfig");
  if (a.code != 200) return;  // nothing cached changes; the next pass asks again
  // Its texts go to the host as they are: text that is not UTF-8 is no share configuration.
  if (!isValidUtf8(a.body)) {
    TLOGW(kTag, "a share configuration that is not UTF-8 text was refused");
    return;
  }
  MyUserHelper::getInstance()->setCheckShareConfig(a.body.data(), int(a.body.size()));
}

int KvlCommonParamGet::readUpdateDay() const {
  CConfigFileParser parser(writable(kUpdateDayFile));
  std::string value;
  // 0 stands for no recorded day, whether the key is missing or its value is not a number; pass()
  // fetches when the result differs from today.
  if (parser.GetValueByKey("UpdateAdsTime", value) != 0) return 0;
  int day = 0;
  return std::sscanf(value.c_str(), "%d", &day) == 1 ? day : 0;
}

std::string KvlCommonParamGet::listTag(int position) const {
  if (position == 1) return "adsconfig/1/gameverinfo";
  // Channels other than google and apple share the android lists: channel "google", position 12
  // and language "en" give "adsconfig-google/12/adsinfo-en".
  const std::string os = facts_.channel == "google" || facts_.channel == "apple" ? facts_.channel : "android";
  return "adsconfig-" + os + "/" + std::to_string(position) + "/adsinfo-" + facts_.language;
}

std::string KvlCommonParamGet::listUrl(int position, const std::string& tag) const {
  const std::string base = facts_.adsServer + "/kvl";
  // For position 1 the tag is not part of the address; it just names the request.
  if (position == 1) return base + "/adsinfo1.txt?key=" + urlEncode(facts_.package) + "&platform=android";
  return base + "/" + tag + ".txt";
}

bool KvlCommonParamGet::fetchList(int position, Fetched& out) {
  std::string tag = listTag(position);
  HttpAnswer a = fetch(listUrl(position, tag), tag);
  if (a.code == 404 && tag.find("adsinfo-common") == std::string::npos && position != 1) {
    // No list for this language: the list every language shares.
    tag = tag.substr(0, tag.rfind('/') + 1) + "adsinfo-common";
    a = fetch(listUrl(position, tag), tag);
  }
  if (a.code != 200 && a.code != 404) return false;
  out.answered = true;
  if (a.code == 404) return true;
  auto parsed = parseServerList(a.body, position);
  if (!parsed) {
    TLOGW(kTag, "list %d is unreadable; the cached one stays", position);
    return true;
  }
  const auto current = list(position);
  const std::string cachedVersion = current ? current->version : "0";
  if (parsed->version == cachedVersion) return true;
  // This app's own advertisement is never shown to itself.
  if (!parsed->closed) {
    std::erase_if(parsed->order, [&](int id) { return advertisesThisApp(parsed->records[size_t(id)], kAdsGameId); });
  }
  out.changed = std::move(*parsed);
  return true;
}

void KvlCommonParamGet::fetchPictures(int position, const AdsList& l, bool onlyMissing) {
  for (const auto& r : l.records) {
    if (!running_.load()) return;
    if (!isWebUrl(r.picture)) continue;  // no picture, or an address the app never fetches
    // The file name comes from our own position and record number, never from the server's text.
    const std::string name = pictureFileName(position, r.id);
    std::error_code ec;
    if (onlyMissing && std::filesystem::exists(writable(name), ec)) continue;
    const HttpAnswer a = fetch(r.picture, name);
    if (a.code == 200 && !a.body.empty() && writeFileAtomically(writable(name), a.body))
      pictures_[position - 1].fetch_add(1);
  }
}

void KvlCommonParamGet::fetchAdsLists() {
  bool everyAnswered = true;
  for (int position : kFetchedPositions) {
    if (!running_.load()) return;
    Fetched f;
    fetchList(position, f);
    bool complete = f.answered;
    if (f.changed) {
      auto snapshot = std::make_shared<const AdsList>(std::move(*f.changed));
      // The pictures first, so the button never shows a record whose picture is still on its way.
      if (!snapshot->closed) fetchPictures(position, *snapshot, false);
      // A closing is published as null, yet its cache file is still written as "version:0;", so
      // the list is also closed at the next start.
      publish(position, snapshot->closed ? nullptr : snapshot);
      if (!writeFileAtomically(writable(cacheFileName(position)), cacheFileText(*snapshot))) complete = false;
    } else if (auto current = list(position)) {
      // An unchanged list: only pictures that an earlier pass of this run could not get.
      fetchPictures(position, *current, true);
    }
    // One failed position does not end the loop; the rest are still updated, but the day stays
    // unrecorded and the next pass asks again.
    everyAnswered = everyAnswered && complete;
  }
  // Only the positions this app fetches count: waiting for all twenty would never record the day.
  if (everyAnswered) {
    char text[48];
    // Written in the key=value form that readUpdateDay parses, so the key must stay the same in
    // both places.
    std::snprintf(text, sizeof text, "\r\nUpdateAdsTime=%d\r\n", todayStamp());
    writeFileAtomically(writable(kUpdateDayFile), text);
  }
}

}  // namespace ns_common
