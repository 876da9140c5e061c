/*
 * Keeps each data file as a JSON object in memory, loaded once and then read and changed there.
 * Getters look only at that object; a setter changes one member and hands the whole object,
 * serialised, to the file's CFileRD, whose writer thread puts it on disk. The registry maps each
 * file name to one shared object, so callers using the same name see each other's changes at once.
 * Its lock covers the map, not the values inside an object.
 */
#include "framework/common_data_manager.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>

#include "framework/file_rd.h"
#include "util/log.h"
#include "util/json_reader.h"

namespace ns_common {

namespace {
constexpr const char* kTag = "CComonGameData";
}

struct CComonGameData::Document {
  rapidjson::Document json;
  Document() { json.SetObject(); }
};

CComonGameData::CComonGameData() : doc_(std::make_unique<Document>()) {}

CComonGameData::~CComonGameData() { Uninit(); }

int CComonGameData::Init(const std::string& fileName) {
  fileName_ = fileName;
  // Set before anything can fail, so a missing or damaged file still accepts later writes.
  file_ = std::make_unique<CFileRD>(fileName);
  doc_->json.SetObject();
  std::string text;
  if (!file_->Read(text) || text.empty()) return -1;
  // Parsed aside, so a failed parse leaves the empty object untouched.
  rapidjson::Document parsed;
  if (!jsonread::parse(text, parsed) || !parsed.IsObject()) {
    TLOGW(kTag, "%s does not hold a JSON object; starting empty", fileName.c_str());
    return -1;
  }
  // Swap exchanges the allocators too, so the loaded values keep the memory they live in.
  doc_->json.Swap(parsed);
  return 0;
}

// Destroying the CFileRD writes a record still queued. The object in memory stays, so getters keep
// working.
void CComonGameData::Uninit() { file_.reset(); }

namespace {

// The name only borrows the key's characters, enough for a lookup. Adding a member may move the
// others, so don't keep the result across one.
rapidjson::Value* findMember(rapidjson::Document& json, const std::string& key) {
  const rapidjson::Value name(rapidjson::StringRef(key.c_str(), static_cast<rapidjson::SizeType>(key.size())));
  return json.HasMember(name) ? &json[name] : nullptr;
}

}  // namespace

int CComonGameData::GetIntForkey(const std::string& key, int def) {
  const rapidjson::Value* v = findMember(doc_->json, key);
  return v != nullptr && v->IsInt() ? v->GetInt() : def;
}

double CComonGameData::GetDoubleForkey(const std::string& key, double def) {
  const rapidjson::Value* v = findMember(doc_->json, key);
  // A member written as 3 is an integer and gives def; SetDoubleForKey(3.0) writes 3.0, which
  // stays a double.
  return v != nullptr && v->IsDouble() ? v->GetDouble() : def;
}

std::string CComonGameData::GetStrForKey(const std::string& key, const std::string& def) {
  const rapidjson::Value* v = findMember(doc_->json, key);
  return v != nullptr && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : def;
}

bool CComonGameData::HasKey(const std::string& key) { return findMember(doc_->json, key) != nullptr; }

namespace {

void setMember(rapidjson::Document& json, const std::string& key, rapidjson::Value&& value) {
  if (rapidjson::Value* existing = findMember(json, key)) {
    *existing = std::move(value);
    return;
  }
  // Copied into the document, since the new member outlives the caller's key.
  rapidjson::Value name(key.c_str(), static_cast<rapidjson::SizeType>(key.size()), json.GetAllocator());
  json.AddMember(name, value, json.GetAllocator());
}

}  // namespace

void CComonGameData::SetIntForKey(const std::string& key, int value) {
  setMember(doc_->json, key, rapidjson::Value(value));
  WriteFile();
}

void CComonGameData::SetDoubleForKey(const std::string& key, double value) {
  // JSON has no form for these; storing one would make the whole file unwritable.
  if (!std::isfinite(value)) {
    TLOGW(kTag, "%s: ignored a value that is not a finite number", fileName_.c_str());
    return;
  }
  setMember(doc_->json, key, rapidjson::Value(value));
  WriteFile();
}

void CComonGameData::SetStrForKey(const std::string& key, const std::string& value) {
  rapidjson::Value v(value.c_str(), static_cast<rapidjson::SizeType>(value.size()), doc_->json.GetAllocator());
  setMember(doc_->json, key, std::move(v));
  WriteFile();
}

void CComonGameData::WriteFile() {
  if (!file_) {
    TLOGW(kTag, "%s is closed; the change stays in memory", fileName_.c_str());
    return;
  }
  rapidjson::StringBuffer buffer(nullptr, 256);
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  if (!doc_->json.Accept(writer)) {
    TLOGW(kTag, "%s could not be serialised; the file keeps its last record", fileName_.c_str());
    return;
  }
  // Write_v2 copies the bytes before returning, so the local buffer may go.
  file_->Write_v2(buffer.GetString(), static_cast<int>(buffer.GetSize()), false);
}

bool CComonGameData::Flush() { return file_ ? file_->Flush() : true; }

CCommonDataManager* CCommonDataManager::GetInstance() {
  static CCommonDataManager instance;
  return &instance;
}

CCommonDataManager::~CCommonDataManager() = default;

CComonGameData* CCommonDataManager::GetCommonData(const std::string& fileName) {
  std::lock_guard<std::mutex> lock(lock_);
  // Loading happens under the lock, so two threads asking for a new name cannot both open it.
  // Entries are never erased, so the returned pointer lasts as long as the registry.
  auto& slot = files_[fileName];
  if (!slot) {
    slot = std::make_unique<CComonGameData>();
    slot->Init(fileName);
  }
  return slot.get();
}

void CCommonDataManager::FlushAll() {
  std::lock_guard<std::mutex> lock(lock_);
  for (auto& entry : files_) entry.second->Flush();
}

}  // namespace ns_common
