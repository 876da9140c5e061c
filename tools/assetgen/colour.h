#pragma once
// Colours by palette name or by hex code, so that every recipe draws from the one palette.
#include <map>
#include <string>

namespace assetgen {

struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;
  Rgba withAlpha(double alpha) const { return {r, g, b, alpha}; }
  // Towards white (t > 0) or black (t < 0), t in -1..1.
  Rgba shade(double t) const;
};

class Palette {
 public:
  // Lines "name #RRGGBB" or "name #RRGGBBAA"; '#' at the start of a line is a comment.
  bool load(const std::string& text, std::string& error);
  // "name", "#RRGGBB", "#RRGGBBAA", each optionally followed by "/alpha" (0..1).
  bool parse(const std::string& spec, Rgba& out) const;
  Rgba get(const std::string& spec) const;  // throws std::runtime_error on an unknown colour
  const std::map<std::string, Rgba>& entries() const { return colours_; }

 private:
  std::map<std::string, Rgba> colours_;
};

const Palette& palette();
void setPalette(const Palette& p);

}  // namespace assetgen
