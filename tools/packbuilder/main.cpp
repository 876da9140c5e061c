// tessera_packbuilder: a level pack and its announcement from a folder of level files.
//
//   tessera_packbuilder --name UPDATE_NAME --version V --levels DIR --out DIR [--file NAME.zip]
//
// Writes OUT/kvl/UPDATE_NAME/game_levels_update.txt and OUT/kvl/UPDATE_NAME/NAME.zip (by default
// UPDATE_NAME-V.zip), the layout the app fetches under its "level_server": point a web server's
// root (or tessera-server's content folder) at OUT. The counts of the announcement and of the
// pack are those of the files found (tools/packbuilder/pack_layout.h).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/updates/announcement.h"
#include "framework/updates/pack_unzip.h"
#include "tools/packbuilder/pack_layout.h"
#include "tools/packbuilder/zip_writer.h"

namespace fs = std::filesystem;

namespace {
int usage() {
  std::fprintf(stderr,
               "usage: tessera_packbuilder --name shudu_update|hex_update|starLink_update --version V "
               "--levels DIR --out DIR [--file NAME.zip]\n");
  return 2;
}

std::optional<std::string> readFile(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

int main(int argc, char** argv) {
  std::string name, version, levels, out, file;
  for (int i = 1; i < argc; ++i) {
    const auto next = [&](std::string& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    bool ok = false;
    if (!std::strcmp(argv[i], "--name")) ok = next(name);
    else if (!std::strcmp(argv[i], "--version")) ok = next(version);
    else if (!std::strcmp(argv[i], "--levels")) ok = next(levels);
    else if (!std::strcmp(argv[i], "--out")) ok = next(out);
    else if (!std::strcmp(argv[i], "--file")) ok = next(file);
    if (!ok) return usage();
  }
  if (name.empty() || version.empty() || levels.empty() || out.empty()) return usage();
  if (file.empty()) file = name + "-" + version + ".zip";
  if (!ns_common::IsSafePackFileName(file)) {
    std::fprintf(stderr, "tessera_packbuilder: %s is not a plain file name (letters, digits, '.', '_', '-')\n",
                 file.c_str());
    return 1;
  }

  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(levels, ec); !ec && it != fs::recursive_directory_iterator(); ++it) {
    if (!it->is_regular_file()) continue;
    const std::string rel = fs::relative(it->path(), levels).generic_string();
    if (!ns_common::IsSafeEntryName(rel)) {
      std::fprintf(stderr, "tessera_packbuilder: %s cannot go into a pack\n", rel.c_str());
      return 1;
    }
    files.push_back(rel);
  }
  if (ec) {
    std::fprintf(stderr, "tessera_packbuilder: cannot read %s\n", levels.c_str());
    return 1;
  }
  const packbuilder::PackPlan plan =
      packbuilder::PlanPack(name, version, file, files, [&](const std::string& rel) { return readFile(fs::path(levels) / rel); });
  if (!plan.ok) {
    std::fprintf(stderr, "tessera_packbuilder: %s\n", plan.error.c_str());
    return 1;
  }

  const fs::path target = fs::path(out) / "kvl" / name;
  fs::create_directories(target, ec);
  std::string error;
  if (!packbuilder::WriteZip((target / file).string(), plan.entries, &error)) {
    std::fprintf(stderr, "tessera_packbuilder: %s\n", error.c_str());
    return 1;
  }
  std::ofstream(target / "game_levels_update.txt", std::ios::binary | std::ios::trunc) << plan.announcement;
  std::printf("%s: %zu files, %s", (target / file).c_str(), plan.entries.size(), plan.announcement.c_str());
  return 0;
}
