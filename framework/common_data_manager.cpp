#include "framework/common_data_manager.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>

#include "framework/file_rd.h"
#include "util/log.h"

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
  file_ = std::make_unique<CFileRD>(fileName);
  doc_->json.SetObject();
  std::string text;
  if (!file_->Read(text) || text.empty()) return -1;
  rapidjson::Document parsed;
  parsed.Parse(text.data(), text.size());
  if (parsed.HasParseError() || !parsed.IsObject()) {
    TLOGW(kTag, "%s does not hold a JSON object; starting empty", fileName.c_str());
    return -1;
  }
  doc_->json.Swap(parsed);
  return 0;
}

void CComonGameData::Uninit() { file_.reset(); }

int CComonGameData::GetIntForkey(const std::string& key, int def) {
  auto it = doc_->json.FindMember(key.c_str());
  if (it == doc_->json.MemberEnd() || !it->value.IsInt()) return def;
  return it->value.GetInt();
}

double CComonGameData::GetDoubleForkey(const std::string& key, double def) {
  auto it = doc_->json.FindMember(key.c_str());
  if (it == doc_->json.MemberEnd() || !it->value.IsDouble()) return def;
  return it->value.GetDouble();
}

std::string CComonGameData::GetStrForKey(const std::string& key, const std::string& def) {
  auto it = doc_->json.FindMember(key.c_str());
  if (it == doc_->json.MemberEnd() || !it->value.IsString()) return def;
  return std::string(it->value.GetString(), it->value.GetStringLength());
}

bool CComonGameData::HasKey(const std::string& key) { return doc_->json.HasMember(key.c_str()); }

namespace {

void setMember(rapidjson::Document& json, const std::string& key, rapidjson::Value&& value) {
  auto it = json.FindMember(key.c_str());
  if (it != json.MemberEnd()) {
    it->value = std::move(value);
    return;
  }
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
