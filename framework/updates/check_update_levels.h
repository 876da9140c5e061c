#pragma once
// Level packs that arrive after the app was installed, for the games that take them (update names
// "shudu_update", "hex_update", "starLink_update").
//
// Once a calendar day a game's level selection asks whether the server announces a version other
// than the one the game has; a differing announcement is kept as <name>/game_levels_update.txt in
// the writable directory and raises <name>"_updateflag". The pack it names is then downloaded and
// unpacked into the folder <name> (see pack_unzip.h: all or nothing, nothing outside the folder),
// after which <name>"_updateGetData" is 1 and the games read it.
//
// Keys per update name G (integers in the key-value store, default 0): G"updatetime" the local
// date (YYYYMMDD, framework/local_date.h) of the last answered check, G"_updateflag" 1 while an announced pack is still to be
// fetched, G"_updateGetData" 1 when a pack is unpacked and in use (it stays 1 while a newer pack
// downloads: the installed files stay in use until the new pack has replaced them whole).
// The announced version is the "version" value as CConfigFileParser reads it, the same reader
// that reads it back from the installed file.
//
// A check or download that fails holds the daily check off for a while (retry_backoff.h; keys
// G"_retryfailures" and G"_retryat", seconds since 1970); the dialog's "now" always tries.
//
// Server paths under the setting "level_server": "kvl/" G "/game_levels_update.txt" and
// "kvl/" G "/" the announced file name.
//
// One worker thread, started with the instance, takes one job at a time from a single slot that
// the main thread fills (a newer request replaces one not yet taken). It never touches the
// screen: results go to the key-value store, the folder and the download status.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace ns_common {

// The process-wide download status that the dialog reads and resets on the main thread.
enum UpdateLevelsStatus { kUpdateIdle = 0, kUpdateDownloading = 1, kUpdateSucceeded = 2, kUpdateFailed = 3 };
extern std::atomic<int> g_iUpdateLevelsStatus;

// The announcement file inside an update folder.
extern const char* const kUpdateAnnouncementFile;

class CCheckUpdateLevels {
 public:
  static CCheckUpdateLevels* Instance();
  // Stops the worker (after the job it is running) and deletes the instance.
  static void Destroy();

  // The daily check, called when a level selection opens; version is the "version" of the
  // installed announcement, else the game's built-in one. 0.
  int CheckHasNewLevels(const std::string& updateName, const std::string& version);
  // Queues the download of the announced pack; -1 (and the flag cleared) when nothing is announced.
  int DownloadLevels(const std::string& updateName);
  // 1 when a pack of that name is unpacked and in use, else 0.
  int HasDownLoadlevels(const std::string& updateName);

  // Unpack an archive into folder (ending with '/'), under the limits of the settings; true on
  // success, the folder untouched on failure.
  static bool UnZipFromMemBuf(const char* data, int size, const std::string& folder);
  static bool UnZipFromFile(const std::string& zipPath, const std::string& folder);

  // A job is waiting or running (for tests and for the dialog's patience).
  bool IsBusy();

 private:
  enum JobKind { kJobNone = 0, kJobCheck = 1, kJobPackage = 2 };
  struct Job {
    int kind = kJobNone;
    std::string url;
    std::string updateName;
    std::string version;
  };

  CCheckUpdateLevels();
  ~CCheckUpdateLevels();
  void Run();
  void Post(Job job);
  void HandleAnnouncement(const Job& job);
  void HandlePackage(const Job& job);

  std::atomic<int> downloading_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  Job slot_;
  bool running_ = false;  // the worker holds a job
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace ns_common
