/*
 * Maps a decoded URL path to a file under a root folder, names its content type and loads it
 * whole. The path is checked twice, segment by segment as text and then as a canonical path, since
 * a link can lead out of the root even when each name is plain. Failures come back as empty
 * optionals, and no state is kept between calls.
 */
#include "services/http/content_files.h"

#include <fstream>
#include <sstream>
#include <string_view>

namespace httpsvc {

namespace fs = std::filesystem;

namespace {

bool plainSegment(std::string_view s) {
  if (s.empty() || s == "." || s == "..") return false;
  for (char c : s)
    if (c == '\\' || c == '\0') return false;
  return true;
}

// Whether inner lies at or below outer (both canonical).
bool within(const fs::path& outer, const fs::path& inner) {
  // Compares whole components, so /srv/www2 does not count as inside /srv/www, which a string
  // prefix test would accept.
  auto o = outer.begin(), i = inner.begin();
  for (; o != outer.end(); ++o, ++i)
    if (i == inner.end() || *o != *i) return false;
  return true;
}

}  // namespace

std::optional<fs::path> resolveContentPath(const fs::path& root, const std::string& urlPath) {
  if (urlPath.size() < 2 || urlPath[0] != '/') return std::nullopt;
  fs::path relative;
  std::string_view rest(urlPath);
  rest.remove_prefix(1);
  while (true) {
    const size_t slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    if (!plainSegment(segment)) return std::nullopt;
    relative /= std::string(segment);
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  std::error_code ec;
  const fs::path base = fs::canonical(root, ec);
  if (ec) return std::nullopt;
  // canonical also fails for a path that does not exist, so a missing file ends as nothing here.
  const fs::path target = fs::canonical(base / relative, ec);
  if (ec || !within(base, target) || !fs::is_regular_file(target, ec)) return std::nullopt;
  return target;
}

const char* contentTypeFor(const fs::path& file) {
  static const struct {
    const char* ext;
    const char* type;
  } kTypes[] = {
      {".txt", "text/plain; charset=utf-8"}, {".json", "application/json"}, {".png", "image/png"},
      {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"}, {".zip", "application/zip"},
      {".xml", "application/xml"}, {".tmx", "application/xml"}, {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"}, {".mjs", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"}, {".css", "text/css; charset=utf-8"},
      {".gz", "application/gzip"},
  };
  // Only the last extension counts and case matters: a.tar.gz gives application/gzip, a.PNG the
  // fallback.
  const std::string ext = file.extension().string();
  for (const auto& t : kTypes)
    if (ext == t.ext) return t.type;
  return "application/octet-stream";
}

std::optional<std::string> readWholeFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  // An empty file sets failbit on out, not badbit on in, so it still yields an empty string.
  if (in.bad()) return std::nullopt;
  return std::move(out).str();
}

}  // namespace httpsvc
