#pragma once
// A recipe seen in one language, with typed access to its keys. Faults throw RecipeError, which
// names the recipe, so a bad value stops the build with a message a person can act on.
#include <cairo.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/assetgen/colour.h"
#include "tools/assetgen/recipe.h"

namespace assetgen {

struct RecipeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

Surface newSurface(int w, int h);

class Spec {
 public:
  Spec(const Recipe& r, std::string lang) : r_(r), lang_(std::move(lang)) {}
  const Recipe& recipe() const { return r_; }
  const std::string& lang() const { return lang_; }  // "zh", "en", "ja" or "" (language-free)

  bool has(const std::string& key) const { return r_.find(key, lang_) != nullptr; }
  std::string str(const std::string& key, const std::string& fallback = "") const;
  std::string need(const std::string& key) const;  // fails when missing
  double num(const std::string& key, double fallback) const;
  std::vector<double> nums(const std::string& key) const;  // empty when missing
  bool flag(const std::string& key, bool fallback = false) const;
  Rgba colour(const std::string& key, const std::string& fallback) const;
  // "W H"; either may be "auto" (returned as -1).
  void size(int& w, int& h) const;

  [[noreturn]] void fail(const std::string& message) const;

 private:
  const Recipe& r_;
  std::string lang_;
};

}  // namespace assetgen
