/*
 * Turns packed colours into Lab values as a chosen viewer sees them and measures the distance
 * between two such values. Seen linearises each channel, applies the viewer's matrix unless vision
 * is normal, and converts the result to Lab; Ciede2000 then takes two of these. Both colours of a
 * comparison must be passed through Seen with the same Vision. The functions keep no state.
 */
#pragma once
// How a colour looks to a viewer with a colour vision deficiency, and how far apart two colours
// look: sRGB to linear light, the dichromat simulation matrices of Machado, Oliveira and
// Fernandes (2009) at severity 1 applied in linear light, CIE L*a*b* under D65, and the CIEDE2000
// colour difference.
#include <algorithm>
#include <cmath>

namespace colourvision {

// Seen uses the value minus one as index into kMatrices, so Normal must stay first and the others
// in the order of the matrices.
enum class Vision { Normal, Protan, Deutan, Tritan };
inline constexpr Vision kVisions[] = {Vision::Normal, Vision::Protan, Vision::Deutan, Vision::Tritan};

struct Lab {
  double L = 0, a = 0, b = 0;
};

inline double ToLinear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline Lab LabOfLinear(double r, double g, double b) {
  // White (1, 1, 1) sums to about 0.95047, 1 and 1.08883, the divisors below, so it comes out as L
  // = 100 with a and b near 0.
  const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
  // The branches meet at 216 / 24389, where both give 6 / 29. The straight part avoids the cube
  // root's endless steepness at 0 and makes black exactly L = 0.
  auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16) / 116; };
  const double fx = f(x / 0.95047), fy = f(y / 1.0), fz = f(z / 1.08883);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// rgb: 0xRRGGBB as seen with the given vision.
inline Lab Seen(unsigned rgb, Vision v) {
  // Each row sums to 1 within rounding, so greys stay grey.
  static constexpr double kMatrices[3][3][3] = {
      {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}},
      {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}},
      {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}},
  };
  const double in[3] = {ToLinear((rgb >> 16) & 255), ToLinear((rgb >> 8) & 255), ToLinear(rgb & 255)};
  if (v == Vision::Normal) return LabOfLinear(in[0], in[1], in[2]);
  const auto& m = kMatrices[static_cast<int>(v) - 1];
  double out[3];
  // Without the clamp, pure blue seen as Protan would have a red of -0.204868.
  for (int i = 0; i < 3; ++i)
    out[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0, 1.0);
  return LabOfLinear(out[0], out[1], out[2]);
}

inline double Ciede2000(const Lab& p, const Lab& q) {
  constexpr double kPi = 3.14159265358979323846;
  auto deg = [](double r) { return r * 180 / kPi; };
  auto rad = [](double d) { return d * kPi / 180; };
  const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b), cMean = (c1 + c2) / 2;
  // Near 0.5 for greyish pairs and near 0 for vivid ones, so a is stretched by up to half where
  // chroma is low.
  const double g = 0.5 * (1 - std::sqrt(std::pow(cMean, 7) / (std::pow(cMean, 7) + std::pow(25.0, 7))));
  const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
  const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
  auto hue = [&](double b, double a) {
    if (a == 0 && b == 0) return 0.0;
    const double h = deg(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
  };
  const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
  const double dL = q.L - p.L, dC = c2p - c1p;
  double dh = 0;
  // A grey has no hue, so dh stays 0. Otherwise take the shorter way round: from 350 to 10 gives
  // -340, corrected to 20.
  if (c1p * c2p != 0) {
    dh = h2 - h1;
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2));
  const double lMean = (p.L + q.L) / 2, cpMean = (c1p + c2p) / 2;
  // If one colour is grey its hue is 0, so the sum is simply the other's hue. For 350 and 10 the
  // last branch gives 0, not the opposite hue 180.
  double hMean = h1 + h2;
  if (c1p * c2p != 0) {
    if (std::abs(h1 - h2) <= 180)
      hMean = (h1 + h2) / 2;
    else
      hMean = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
  }
  const double t = 1 - 0.17 * std::cos(rad(hMean - 30)) + 0.24 * std::cos(rad(2 * hMean)) +
                   0.32 * std::cos(rad(3 * hMean + 6)) - 0.20 * std::cos(rad(4 * hMean - 63));
  const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
  const double rc = 2 * std::sqrt(std::pow(cpMean, 7) / (std::pow(cpMean, 7) + std::pow(25.0, 7)));
  const double sl = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
  const double sc = 1 + 0.045 * cpMean, sh = 1 + 0.015 * cpMean * t;
  // Matters around hue 275, where dTheta peaks. It multiplies dC by dH, so both must keep their
  // signs.
  const double rt = -std::sin(rad(2 * dTheta)) * rc;
  return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

}  // namespace colourvision
