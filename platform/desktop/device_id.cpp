/*
 * Supplies one lasting id: from memory if known, else from the file, else newly made and stored.
 * The mutex is held through the whole lookup, so two threads asking at once cannot make two
 * different ids.
 */
#include "platform/desktop/device_id.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>

#include "stage/data/file_utils.h"
#include "util/log.h"

namespace platform::desktop {

namespace {
std::mutex g_mutex;
std::string g_id;

// Upper-case digits fail too, as makeId writes only lower-case ones.
bool isValid(const std::string& id) {
  if (id.size() != 32) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string makeId() {
  std::random_device source;
  static const char kHex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 4; ++i) {  // 4 x 32 bits: 128 random bits
    const unsigned v = source();
    // Each byte gives its low digit first, so 0x12345678 becomes "87654321"; four such rounds make
    // the 32 characters isValid demands.
    for (int k = 0; k < 4; ++k) id += kHex[(v >> (k * 8)) & 0xf], id += kHex[(v >> (k * 8 + 4)) & 0xf];
  }
  return id;
}

// Written beside and renamed over, so a crash never leaves half an id.
bool store(const std::string& path, const std::string& id) {
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << id << '\n';
    if (!out.flush()) return false;
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}
}  // namespace

std::string deviceId() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_id.empty()) return g_id;
  const std::string path = stage::FileUtils::instance().writableDir() + kDeviceIdFile;
  std::string id;
  {
    std::ifstream in(path, std::ios::binary);
    std::getline(in, id);
  }
  // A missing file leaves id empty, so it takes the same path as a damaged one.
  if (!isValid(id)) {
    id = makeId();
    if (!store(path, id)) TLOGW("desktop-host", "could not keep the device id in %s", path.c_str());
  }
  // Kept even when storing failed, so the id at least stays the same for this run.
  g_id = id;
  return g_id;
}

void forgetDeviceId() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_id.clear();
}

}  // namespace platform::desktop
