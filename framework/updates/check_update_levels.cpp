#include "framework/updates/check_update_levels.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "framework/local_date.h"
#include "framework/updates/announcement.h"
#include "framework/updates/pack_unzip.h"
#include "framework/updates/retry_backoff.h"
#include "net/http_client.h"
#include "platform/settings.h"
#include "stage/data/atomic_file.h"
#include "stage/data/file_utils.h"
#include "stage/data/kv_store.h"
#include "util/app_clock.h"
#include "util/config_file_parser.h"
#include "util/log.h"

namespace ns_common {

std::atomic<int> g_iUpdateLevelsStatus{kUpdateIdle};
const char* const kUpdateAnnouncementFile = "game_levels_update.txt";

namespace {
constexpr const char* kTag = "update_levels";
// An announcement is a few lines; anything longer is not one.
constexpr size_t kMaxAnnouncementBytes = 64 * 1024;

std::mutex& instanceMutex() {
  static std::mutex m;
  return m;
}
CCheckUpdateLevels*& instanceSlot() {
  static CCheckUpdateLevels* p = nullptr;
  return p;
}

stage::KeyValueStore& store() { return stage::KeyValueStore::instance(); }
// The whole local date: the day of the month alone would take the same day of a later month for
// the day already checked.
int today() { return todayStamp(); }

std::string serverUrl(const std::string& updateName, const std::string& file) {
  // Trailing slashes go so that exactly one separates the setting from the path: "hex_update" and
  // "a.zip" always end in "/kvl/hex_update/a.zip".
  std::string base = platform::settings().levelServer;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/kvl/" + updateName + "/" + file;
}

// One GET through the app's HTTP client; the response is the caller's.
std::unique_ptr<CKvlHttpResponse> fetch(const std::string& url) {
  auto* request = new CKvlHttpRequest();
  request->setRequestType(CKvlHttpRequest::kTypeGet);
  request->setUrl(url);
  request->setTag("update_levels");
  auto response = std::make_unique<CKvlHttpResponse>(request);
  CKvlHttpClient::getInstance()->GetHttpResult(request, response.get());
  return response;
}

// A scratch copy for the reader of announcements, which reads only files.
bool writeFile(const std::string& path, const std::vector<char>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb+");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (std::fclose(f) != 0 || !ok) {
    std::remove(path.c_str());
    return false;
  }
  return true;
}

// The back-off of an update name, kept in the store so that it holds across starts.
RetryBackoff storedBackoff(const std::string& updateName) {
  RetryBackoff b;
  b.failures = store().getInt(updateName + "_retryfailures", 0);
  const double at = store().getDouble(updateName + "_retryat", 0);
  b.notBefore = std::isfinite(at) && at > 0 && at < 1e15 ? int64_t(at) : 0;
  return ClampedBackoff(b, appclock::nowSeconds());
}

void recordFailure(const std::string& updateName) {
  const RetryBackoff b = AfterFailure(storedBackoff(updateName), appclock::nowSeconds());
  store().setInt(updateName + "_retryfailures", b.failures);
  store().setDouble(updateName + "_retryat", double(b.notBefore));
  TLOGD(kTag, "%s: next try in %lld s", updateName.c_str(), (long long)RetryDelaySeconds(b.failures));
}

void recordAnswer(const std::string& updateName) {
  if (store().getInt(updateName + "_retryfailures", 0) == 0) return;
  store().setInt(updateName + "_retryfailures", 0);
  store().setDouble(updateName + "_retryat", 0);
}
}  // namespace

CCheckUpdateLevels* CCheckUpdateLevels::Instance() {
  std::lock_guard<std::mutex> lock(instanceMutex());
  CCheckUpdateLevels*& p = instanceSlot();
  if (p == nullptr) {
    p = new CCheckUpdateLevels();
    // The worker is joined before the process's statics go.
    static std::once_flag atExit;
    // Registered after the mutex of instanceMutex() was built, so Destroy() runs before that mutex
    // is destroyed. The once_flag keeps an instance made again after Destroy() from registering a
    // second time.
    std::call_once(atExit, [] { std::atexit([] { CCheckUpdateLevels::Destroy(); }); });
  }
  return p;
}

void CCheckUpdateLevels::Destroy() {
  CCheckUpdateLevels* p = nullptr;
  {
    std::lock_guard<std::mutex> lock(instanceMutex());
    // The pointer is taken out under the lock but deleted outside it: the destructor waits for the
    // worker, possibly for a whole download, and Instance() must not block that long.
    std::swap(p, instanceSlot());
  }
  delete p;
}

// worker_ is the last member declared, so the mutex, the slot and the flags exist before the
// thread starts to use them. Keep it last.
CCheckUpdateLevels::CCheckUpdateLevels() : worker_([this] { Run(); }) {}

CCheckUpdateLevels::~CCheckUpdateLevels() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex so that the worker cannot miss it between testing stop_ and going to
    // sleep. A job still waiting in the slot is dropped, since Run() tests stop_ before the slot.
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

bool CCheckUpdateLevels::IsBusy() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Run() empties the slot and sets running_ under one hold of the lock, so a job being taken
  // never looks idle here.
  return running_ || slot_.kind != kJobNone;
}

void CCheckUpdateLevels::Post(Job job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A download not yet taken is not dropped for a check: its downloading mark would stay.
    if (slot_.kind == kJobPackage && job.kind == kJobCheck) return;
    slot_ = std::move(job);
  }
  wake_.notify_all();
}

void CCheckUpdateLevels::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop_) {
    if (slot_.kind != kJobNone) {
      Job job = std::move(slot_);
      slot_ = Job{};
      running_ = true;
      // Released for the length of the job, so Post() and IsBusy() on the main thread never wait
      // for the network or the unpacking.
      lock.unlock();
      if (job.kind == kJobCheck) HandleAnnouncement(job);
      else HandlePackage(job);
      lock.lock();
      running_ = false;
      // Looks at the slot again before sleeping, as a job posted during the last one has already
      // used up its wake-up.
      continue;
    }
    // Polls its slot once a second, and wakes at once for a new job or the stop.
    wake_.wait_for(lock, std::chrono::seconds(1));
  }
}

int CCheckUpdateLevels::CheckHasNewLevels(const std::string& updateName, const std::string& version) {
  // After a failed check or download the server is left alone for a while.
  if (!MayTryNow(storedBackoff(updateName), appclock::nowSeconds())) return 0;
  const int day = today();
  const bool announced = store().getInt(updateName + "_updateflag", 0) == 1;
  if (store().getInt(updateName + "updatetime", 0) == day) {
    if (announced) DownloadLevels(updateName);
    return 0;
  }
  if (announced) {
    store().setInt(updateName + "updatetime", day);
    DownloadLevels(updateName);
    return 0;
  }
  Post({kJobCheck, serverUrl(updateName, kUpdateAnnouncementFile), updateName, version});
  return 0;
}

int CCheckUpdateLevels::DownloadLevels(const std::string& updateName) {
  const std::string announcement = UpdateFolder(updateName) + kUpdateAnnouncementFile;
  if (!stage::FileUtils::instance().isFileExist(announcement)) {
    store().setInt(updateName + "_updateflag", 0);
    return -1;
  }
  if (downloading_.load() != 0) return 0;
  const std::string fileName = AnnouncementValue(updateName, "filename");
  if (!IsSafePackFileName(fileName)) {
    // Nothing is fetched and the installed pack stays in use; the flag stays, so a corrected
    // announcement is fetched again.
    TLOGW(kTag, "%s: the announced pack name is not a plain file name", updateName.c_str());
    recordFailure(updateName);
    g_iUpdateLevelsStatus = kUpdateFailed;
    return 0;
  }
  // The installed pack stays in use until a new one has replaced it whole.
  downloading_ = 1;
  g_iUpdateLevelsStatus = kUpdateDownloading;
  Post({kJobPackage, serverUrl(updateName, fileName), updateName, ""});
  return 0;
}

int CCheckUpdateLevels::HasDownLoadlevels(const std::string& updateName) {
  return store().getInt(updateName + "_updateGetData", 0) == 1 ? 1 : 0;
}

void CCheckUpdateLevels::HandleAnnouncement(const Job& job) {
  auto response = fetch(job.url);
  const int code = response->getResponseCode();
  if (!response->isSucceed() || (code != 200 && code != 404)) {
    // Nothing is stored but the back-off: a later check asks again.
    TLOGD(kTag, "%s: no answer to the check (%d)", job.updateName.c_str(), code);
    recordFailure(job.updateName);
    store().flush();
    return;
  }
  recordAnswer(job.updateName);
  store().setInt(job.updateName + "updatetime", today());
  store().flush();
  if (code != 200) return;
  const std::vector<char>& body = response->getResponseData();
  if (body.size() > kMaxAnnouncementBytes) {
    TLOGW(kTag, "%s: the announcement is too long to be one", job.updateName.c_str());
    return;
  }
  const std::string folder = UpdateFolder(job.updateName);
  stage::FileUtils::createDirectory(folder);
  // The version is read from the body by the same reader that later reads the installed file,
  // so that the two compare equal however the server spaces the line.
  const std::string scratch = folder + kUpdateAnnouncementFile + ".check";
  std::string version;
  if (writeFile(scratch, body)) CConfigFileParser(scratch).GetValueByKey(std::string("version"), version);
  std::remove(scratch.c_str());
  if (version.empty() || version == job.version) {
    if (version.empty()) TLOGW(kTag, "%s: the announcement carries no version", job.updateName.c_str());
    return;
  }
  // A reader finds the old announcement or the new one, whole.
  const stage::FileWrite kept =
      stage::writeFileAtomically(folder + kUpdateAnnouncementFile, std::string_view(body.data(), body.size()));
  if (!kept) {
    TLOGW(kTag, "%s: cannot keep the announcement: %s", job.updateName.c_str(), kept.why().c_str());
    return;
  }
  TLOGI(kTag, "%s: version %s announced", job.updateName.c_str(), version.c_str());
  store().setInt(job.updateName + "_updateflag", 1);
  // Zero so that the next check, even today, starts the download at once.
  store().setInt(job.updateName + "updatetime", 0);
  store().flush();
}

void CCheckUpdateLevels::HandlePackage(const Job& job) {
  auto response = fetch(job.url);
  downloading_ = 0;
  bool ok = response->isSucceed() && response->getResponseCode() == 200;
  if (ok) {
    const std::vector<char>& body = response->getResponseData();
    UnpackOptions options;
    options.limits = PackLimitsFromSettings();
    options.keepFromOld = {kUpdateAnnouncementFile};
    std::string why;
    ok = UnpackArchive(body.data(), body.size(), UpdateFolder(job.updateName), options, &why);
    if (!ok) TLOGW(kTag, "%s: the pack did not unpack: %s", job.updateName.c_str(), why.c_str());
  } else {
    TLOGW(kTag, "%s: the pack did not download (%d)", job.updateName.c_str(), response->getResponseCode());
  }
  if (ok) {
    recordAnswer(job.updateName);
    store().setInt(job.updateName + "_updateGetData", 1);
    store().setInt(job.updateName + "_updateflag", 0);
  } else {
    recordFailure(job.updateName);
  }
  store().flush();
  g_iUpdateLevelsStatus = ok ? kUpdateSucceeded : kUpdateFailed;
}

bool CCheckUpdateLevels::UnZipFromMemBuf(const char* data, int size, const std::string& folder) {
  // Tested before the cast, which would turn a negative size into a huge one.
  if (size <= 0) return false;
  UnpackOptions options;
  options.limits = PackLimitsFromSettings();
  return UnpackArchive(data, size_t(size), folder, options);
}

bool CCheckUpdateLevels::UnZipFromFile(const std::string& zipPath, const std::string& folder) {
  UnpackOptions options;
  options.limits = PackLimitsFromSettings();
  return UnpackArchiveFile(zipPath, folder, options);
}

}  // namespace ns_common
