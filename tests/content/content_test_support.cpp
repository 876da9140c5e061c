/*
 * Turns name patterns into lists, finds names in a resource tree the way each language searches
 * it, and reads files and PNG pixels for the tests. A manifest line goes through readNameList and
 * expandBraces, and each resulting name can then be passed to resolve with one entry of
 * languages() to get a full path for readFile or Picture. Failures are reported by value and not
 * by exception in most helpers: an empty path, an empty list, false, or a Picture without a
 * surface. Callers therefore have to check results and list sizes, or a missing input would pass
 * as nothing to test.
 */
#include "tests/content/content_test_support.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace contenttest {

// Expands the leftmost brace pair and leaves the rest of the pattern to a recursive call, so the
// first group varies slowest. Braces do not nest: a group ends at the first closing brace. A
// pattern with no complete pair comes back unchanged as the only element.
std::vector<std::string> expandBraces(const std::string& pattern) {
  size_t open = pattern.find('{');
  if (open == std::string::npos) return {pattern};
  size_t close = pattern.find('}', open);
  if (close == std::string::npos) return {pattern};
  std::string head = pattern.substr(0, open), body = pattern.substr(open + 1, close - open - 1);
  std::string tail = pattern.substr(close + 1);
  std::vector<std::string> choices;
  size_t dots = body.find("..");
  if (dots != std::string::npos) {
    // Both ends are included, so "1..3" gives 1, 2 and 3. A reversed range gives no choices and
    // hence no names at all. Ends that are not numbers make std::stoi throw, and leading zeros are
    // lost.
    int a = std::stoi(body.substr(0, dots)), b = std::stoi(body.substr(dots + 2));
    for (int i = a; i <= b; ++i) choices.push_back(std::to_string(i));
  } else {
    std::stringstream ss(body);
    std::string c;
    while (std::getline(ss, c, ',')) choices.push_back(c);
  }
  std::vector<std::string> out;
  for (const std::string& c : choices)
    for (const std::string& rest : expandBraces(tail)) out.push_back(head + c + rest);
  return out;
}

std::vector<std::string> readNameList(const std::string& path) {
  std::vector<std::string> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    size_t b = line.find_first_not_of(" \t\r");
    // Only a # at the start of a line, after blanks, makes a comment; later in the line it belongs
    // to the name. Trimming \r as well lets files with Windows line ends work.
    if (b == std::string::npos || line[b] == '#') continue;
    size_t e = line.find_last_not_of(" \t\r");
    for (std::string& n : expandBraces(line.substr(b, e - b + 1))) out.push_back(n);
  }
  return out;
}

// The order of the entries matters too: the tests take languages()[0], Chinese, where one language
// is enough. The Japanese list has no PublicRes folders, so names found only there have to exist
// elsewhere for Japanese.
const std::vector<Language>& languages() {
  // The start-up's search lists: simplified (and traditional) Chinese, Japanese, and English
  // for every other language.
  static const std::vector<Language> langs = {
      {"zh", {"logo/zh", "shudu_v4/zh/", "shudu_v4/pub/", "free_skin1/pub", "free_skin1/zh",
              "clik_addone/pub", "clik_addone/zh", "star_skins/pub", "star_skins/zh",
              "pjlbx_skin1/pub", "pjlbx_skin1/zh", "susuan_v1/pub", "susuan_v1/zh",
              "PublicRes/pub/", "PublicRes/zh/"}},
      {"ja", {"logo/ja", "shudu_v4/ja/", "shudu_v4/pub/", "shudu_v4/zh/", "free_skin1/pub",
              "free_skin1/ja", "free_skin1/zh", "clik_addone/pub", "clik_addone/ja",
              "clik_addone/zh", "star_skins/pub", "star_skins/ja", "star_skins/zh",
              "pjlbx_skin1/pub", "pjlbx_skin1/ja", "pjlbx_skin1/zh", "susuan_v1/pub",
              "susuan_v1/ja", "susuan_v1/zh"}},
      {"en", {"logo/en", "shudu_v4/en/", "shudu_v4/pub/", "shudu_v4/zh/", "free_skin1/pub",
              "free_skin1/en", "free_skin1/zh", "clik_addone/pub", "clik_addone/en",
              "clik_addone/zh", "star_skins/pub", "star_skins/en", "star_skins/zh",
              "pjlbx_skin1/pub", "pjlbx_skin1/en", "pjlbx_skin1/zh", "susuan_v1/pub",
              "susuan_v1/en", "susuan_v1/zh", "PublicRes/pub/", "PublicRes/en/", "PublicRes/zh/"}},
  };
  return langs;
}

std::string resolve(const std::string& root, const Language& lang, const std::string& name) {
  for (const std::string& f : lang.folders) {
    // The lists write folders both with and without a final slash, so one is added where it is
    // lacking. An empty folder entry is not allowed, because back() needs a character.
    std::string dir = f.back() == '/' ? f : f + "/";
    std::string p = root + "/" + dir + name;
    if (fs::is_regular_file(p)) return p;
  }
  return "";
}

bool readFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  // For an empty file this sets the fail state of ss, but str() still gives an empty string and
  // the function returns true. Only a file that cannot be opened gives false, and then out is left
  // as it was.
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

bool fileExists(const std::string& path) { return fs::is_regular_file(path); }

std::vector<std::string> filesBelow(const std::string& dir) {
  std::vector<std::string> out;
  // The directory iterator would throw on a missing folder. Here that counts as a folder without
  // files.
  if (!fs::is_directory(dir)) return out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) out.push_back(fs::relative(e.path(), dir).generic_string());
  // Directory order is unspecified, so two equal trees could list differently without the sort.
  std::sort(out.begin(), out.end());
  return out;
}

Picture::Picture(const std::string& path) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  // Cairo reports failure through an error surface and not a null pointer, so the status must be
  // asked for, and the surface is released even then. The members keep their defaults: null
  // surface, size 0 by 0.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return;
  }
  surface = s;
  width = cairo_image_surface_get_width(s);
  height = cairo_image_surface_get_height(s);
}

Picture::~Picture() {
  if (surface) cairo_surface_destroy(surface);
}

// Needs ok() and a position inside the picture; neither is checked here.
void Picture::rgba(int x, int y, int& r, int& g, int& b, int& a) const {
  const unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
  // In the RGB24 format the top byte is undefined, so it is set to opaque before alpha is taken
  // from it.
  if (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24) p |= 0xff000000u;
  a = p >> 24;
  // Cairo stores colour multiplied by alpha. This divides it out with rounding: a stored 64 at
  // alpha 128 gives (64 * 255 + 64) / 128 = 128. At alpha 0 the colour is lost, and 0 is returned
  // instead of dividing by zero.
  auto un = [&](uint32_t c) { return a == 0 ? 0 : static_cast<int>((c * 255 + a / 2) / a); };
  r = un((p >> 16) & 255);
  g = un((p >> 8) & 255);
  b = un(p & 255);
}

}  // namespace contenttest
