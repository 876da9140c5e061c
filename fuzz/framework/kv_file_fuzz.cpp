// Any payload in a key-value data file: loading never crashes, the typed getters answer, and a
// change saves a file that loads again with the change in it.
#include <cstdint>
#include <string>

#include "framework/common_data_manager.h"
#include "framework/file_rd.h"
#include "fuzz_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzzDir() + "/data.dat";
  {
    // The input is the record's payload, so the JSON reader sees it.
    std::remove(path.c_str());
    CFileRD file(path);
    if (!file.Write(data, static_cast<int>(size), false)) return 0;
  }
  ns_common::CComonGameData doc;
  doc.Init(path);
  std::string key(reinterpret_cast<const char*>(data), size < 8 ? size : 8);
  (void)doc.GetIntForkey(key, 0);
  (void)doc.GetDoubleForkey(key, 0.0);
  (void)doc.GetStrForKey(key, "");
  doc.SetIntForKey("fuzz_mark", static_cast<int>(size));
  if (!doc.Flush()) return 0;
  ns_common::CComonGameData again;
  if (again.Init(path) != 0 || again.GetIntForkey("fuzz_mark", -1) != static_cast<int>(size)) __builtin_trap();
  return 0;
}
