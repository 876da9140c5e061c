/*
 * Reads a recipe's values for one language and converts them to numbers, flags, colours and sizes.
 * The typed readers go through Recipe::find or get, so the language fallback is the same for all
 * of them, and a malformed value ends in fail, which throws.
 */
#include "tools/assetgen/recipe_view.h"

#include <cstdlib>
#include <sstream>

namespace assetgen {

Surface newSurface(int w, int h) {
  // On failure cairo returns a surface in an error state, not null, so callers check its status.
  return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
}

std::string Spec::str(const std::string& key, const std::string& fallback) const {
  return r_.get(key, lang_, fallback);
}

// An empty value counts as missing here, while str returns it as it is. fail does not return, so v
// is not null at the end.
std::string Spec::need(const std::string& key) const {
  const std::string* v = r_.find(key, lang_);
  if (!v || v->empty())
    fail("needs '" + key + "'" + (lang_.empty() ? "" : " for language " + lang_));
  return *v;
}

double Spec::num(const std::string& key, double fallback) const {
  const std::string* v = r_.find(key, lang_);
  if (!v) return fallback;
  char* end = nullptr;
  double d = std::strtod(v->c_str(), &end);
  // The whole text must be a number: "12px" stops at "p" and fails, and so does an empty value.
  if (end == v->c_str() || *end) fail("'" + key + "' is not a number: " + *v);
  return d;
}

std::vector<double> Spec::nums(const std::string& key) const {
  std::vector<double> out;
  const std::string* v = r_.find(key, lang_);
  if (!v) return out;
  std::istringstream in(*v);
  std::string word;
  while (in >> word) {
    char* end = nullptr;
    double d = std::strtod(word.c_str(), &end);
    if (end == word.c_str() || *end) fail("'" + key + "' holds a non-number: " + word);
    out.push_back(d);
  }
  return out;
}

bool Spec::flag(const std::string& key, bool fallback) const {
  const std::string* v = r_.find(key, lang_);
  if (!v) return fallback;
  if (*v == "yes" || *v == "true" || *v == "1" || *v == "on") return true;
  if (*v == "no" || *v == "false" || *v == "0" || *v == "off") return false;
  fail("'" + key + "' should be yes or no: " + *v);
}

Rgba Spec::colour(const std::string& key, const std::string& fallback) const {
  std::string v = str(key, fallback);
  Rgba c;
  // The fallback is looked up in the same way, so an unknown fallback colour fails too.
  if (!palette().parse(v, c)) fail("'" + key + "' names an unknown colour: " + v);
  return c;
}

void Spec::size(int& w, int& h) const {
  std::istringstream in(need("size"));
  std::string a, b;
  in >> a >> b;
  // "512 auto" gives 512 and -1. With a single word the second string is empty and fails.
  auto one = [&](const std::string& s) {
    if (s == "auto") return -1;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end || v < 1 || v > 4096) fail("'size' wants two sizes 1..4096 or auto");
    return static_cast<int>(v);
  };
  w = one(a);
  h = one(b);
}

void Spec::fail(const std::string& message) const {
  // The origin has to come first: runJob looks for it there to avoid printing it twice.
  throw RecipeError(r_.origin + ": " + r_.name + (lang_.empty() ? "" : " [" + lang_ + "]") + ": " +
                    message);
}

}  // namespace assetgen
