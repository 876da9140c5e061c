/*
 * Turns colour specs into RGBA values between 0 and 1. Loading fills a palette from text, and a
 * spec is then tried as a hex code first and as a palette name second, with an optional alpha
 * factor applied last. One global palette serves callers that don't carry their own.
 */
#include "tools/assetgen/colour.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace assetgen {
namespace {

Palette g_palette;

bool parseHex(const std::string& s, Rgba& out) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  for (size_t i = 1; i < s.size(); ++i)
    if (!isxdigit(static_cast<unsigned char>(s[i]))) return false;
  // Two hex digits become a fraction of 255, so 80 gives 128 / 255, about 0.502.
  auto byte = [&](size_t at) { return std::strtol(s.substr(at, 2).c_str(), nullptr, 16) / 255.0; };
  out.r = byte(1);
  out.g = byte(3);
  out.b = byte(5);
  out.a = s.size() == 9 ? byte(7) : 1.0;
  return true;
}

}  // namespace

Rgba Rgba::shade(double t) const {
  // A channel of 0.2 becomes 0.6 at t = 0.5 and 0.1 at t = -0.5; alpha is kept.
  if (t >= 0) return {r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a};
  return {r * (1 + t), g * (1 + t), b * (1 + t), a};
}

bool Palette::load(const std::string& text, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    std::istringstream words(line);
    std::string name, hex;
    if (!(words >> name) || name[0] == '#') continue;
    Rgba c;
    if (!(words >> hex) || !parseHex(hex, c)) {
      error = "palette line " + std::to_string(n) + ": expected 'name #RRGGBB'";
      return false;
    }
    // A repeated name takes the later colour, and entries stored before a bad line stay.
    colours_[name] = c;
  }
  return true;
}

bool Palette::parse(const std::string& spec, Rgba& out) const {
  std::string base = spec;
  // Negative means that no alpha was given.
  double alpha = -1;
  size_t slash = spec.find('/');
  if (slash != std::string::npos) {
    base = spec.substr(0, slash);
    char* end = nullptr;
    alpha = std::strtod(spec.c_str() + slash + 1, &end);
    if (end == spec.c_str() + slash + 1 || *end || alpha < 0 || alpha > 1) return false;
  }
  if (base == "none") {
    out = {0, 0, 0, 0};
    return true;
  }
  if (!parseHex(base, out)) {
    auto it = colours_.find(base);
    if (it == colours_.end()) return false;
    out = it->second;
  }
  // Scales the colour's own alpha instead of replacing it.
  if (alpha >= 0) out.a *= alpha;
  return true;
}

Rgba Palette::get(const std::string& spec) const {
  Rgba c;
  if (!parse(spec, c)) throw std::runtime_error("unknown colour '" + spec + "'");
  return c;
}

const Palette& palette() { return g_palette; }
void setPalette(const Palette& p) { g_palette = p; }

}  // namespace assetgen
