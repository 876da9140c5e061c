// The level-pack unpacker over arbitrary archives: it must never crash, never write outside its
// folder, and leave the folder as it was whenever it answers false.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "framework/updates/pack_unzip.h"
#include "fuzz/framework/fuzz_dir.h"

namespace fs = std::filesystem;

namespace {
std::string contentOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path root = fs::path(fuzzDir()) / "pack";
  const fs::path game = root / "game";
  fs::remove_all(root);
  fs::create_directories(game);
  std::ofstream(game / "installed.json") << "installed";

  ns_common::UnpackOptions options;
  options.limits.maxTotalBytes = 4 << 20;  // keeps each run small
  options.keepFromOld = {"installed.json"};
  const bool ok = ns_common::UnpackArchive(reinterpret_cast<const char*>(data), size, game.string() + "/", options);

  // Only the folder itself is ever in the root afterwards.
  for (const auto& e : fs::directory_iterator(root))
    if (e.path() != game) std::abort();
  if (contentOf(game / "installed.json") != "installed") std::abort();
  if (!ok && std::distance(fs::directory_iterator(game), fs::directory_iterator()) != 1) std::abort();
  return 0;
}
