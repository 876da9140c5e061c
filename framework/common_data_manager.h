#pragma once
// JSON key-value data files in the writable directory ("ShuduCfg.dat", "ShuduHisTm.dat"): one JSON
// object per file, kept in a record file (file_rd.h), read once and written whole, off the
// calling thread, after every change. A burst of changes costs one write.
//
// Threads: the registry may be asked from any thread; each file's data belongs to the main thread.
#include <map>
#include <memory>
#include <mutex>
#include <string>

class CFileRD;

namespace ns_common {

class CComonGameData {
 public:
  CComonGameData();
  ~CComonGameData();
  CComonGameData(const CComonGameData&) = delete;
  CComonGameData& operator=(const CComonGameData&) = delete;

  // Opens the file and loads its object: 0 on success, -1 when the file is missing, empty,
  // unreadable or not a JSON object (the data is then an empty object, and writes still go to
  // the file).
  int Init(const std::string& fileName);
  // Writes a change still queued and closes the file; later changes stay in memory.
  void Uninit();

  // The member's value when it holds a value of that kind (an integer, a floating-point number,
  // a string), else def.
  int GetIntForkey(const std::string& key, int def);
  double GetDoubleForkey(const std::string& key, double def);
  std::string GetStrForKey(const std::string& key, const std::string& def);
  // Replace or add the member, then WriteFile().
  void SetIntForKey(const std::string& key, int value);
  void SetDoubleForKey(const std::string& key, double value);
  void SetStrForKey(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key);

  // Queues the whole object, as compact JSON, for the file.
  void WriteFile();
  // Writes a queued change now; true when it is on file.
  bool Flush();

  const std::string& fileName() const { return fileName_; }

 private:
  struct Document;
  std::string fileName_;
  std::unique_ptr<Document> doc_;
  std::unique_ptr<CFileRD> file_;
};

class CCommonDataManager {
 public:
  // The one registry (built on first use, destroyed at exit).
  static CCommonDataManager* GetInstance();

  // The data of fileName, created and loaded on the first request; the registry owns it.
  CComonGameData* GetCommonData(const std::string& fileName);
  // Writes every queued change now.
  void FlushAll();

  CCommonDataManager() = default;
  ~CCommonDataManager();

 private:
  std::mutex lock_;
  std::map<std::string, std::unique_ptr<CComonGameData>> files_;
};

}  // namespace ns_common
