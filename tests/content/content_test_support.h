#pragma once
// Helpers shared by the content tests: brace expansion of manifest lines, the search lists of
// the three languages, reading files and PNG pictures.
#include <cairo.h>

#include <string>
#include <vector>

namespace contenttest {

// "Main/{a,b}{1..2}.png" -> Main/a1.png, Main/a2.png, Main/b1.png, Main/b2.png
std::vector<std::string> expandBraces(const std::string& pattern);
// Non-empty, non-comment lines of a file, each expanded.
std::vector<std::string> readNameList(const std::string& path);

struct Language {
  const char* name;                  // "zh", "en", "ja"
  std::vector<std::string> folders;  // the search list, in order
};
const std::vector<Language>& languages();
// The first folder of the list that holds name, as a full path; empty when none does.
std::string resolve(const std::string& root, const Language& lang, const std::string& name);

bool readFile(const std::string& path, std::string& out);
bool fileExists(const std::string& path);
// Every regular file below dir, as paths relative to it, sorted.
std::vector<std::string> filesBelow(const std::string& dir);

// A decoded PNG; null surface when the file is not a PNG.
struct Picture {
  cairo_surface_t* surface = nullptr;
  int width = 0, height = 0;
  explicit Picture(const std::string& path);
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  bool ok() const { return surface != nullptr; }
  // Straight (not premultiplied) colour of one pixel, 0..255, top-left origin.
  void rgba(int x, int y, int& r, int& g, int& b, int& a) const;
};

}  // namespace contenttest
