#include "platform/desktop/device_id.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>

#include "stage/data/atomic_file.h"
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

// Only this user may read it: it identifies the player to every server the app talks to.
constexpr mode_t kPrivate = 0600;

bool store(const std::string& path, const std::string& id) {
  const stage::FileWrite w = stage::writeFileAtomically(path, id + "\n", kPrivate);
  if (!w) TLOGW("desktop-host", "could not keep the device id in %s: %s", path.c_str(), w.why().c_str());
  return w.ok;
}

// An id kept by an older version may be open to others.
void makePrivate(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && (st.st_mode & 0777) != kPrivate) ::chmod(path.c_str(), kPrivate);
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
  if (!isValid(id)) {
    id = makeId();
    store(path, id);
  } else {
    makePrivate(path);
  }
  g_id = id;
  return g_id;
}

void forgetDeviceId() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_id.clear();
}

}  // namespace platform::desktop
