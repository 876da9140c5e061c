// The triangle filler: which pixels a triangle covers (each once across shared edges, the same
// whether clipped or not) and what it puts there (colours and pictures mapped across it).
#include "stage/triangle_fill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace stage::pixels {
namespace {

constexpr int kW = 64, kH = 48;

struct Canvas {
  std::vector<uint32_t> px = std::vector<uint32_t>(size_t(kW) * kH, 0);
  View view() { return View{px.data(), kW, kH, kW}; }
  uint32_t at(int x, int y) const { return px[size_t(y) * kW + size_t(x)]; }
};

// Every pixel's red channel counts the triangles that covered it (additive, 1 per triangle).
Corner counting(float x, float y) { return Corner{x, y, 1, 0, 0, 255, 0, 0}; }

std::vector<Corner> gridMesh(float x0, float y0, float x1, float y1, int n, float jitter) {
  // An n x n grid of points, inner ones moved off the grid, each cell cut into two triangles.
  auto point = [&](int i, int j) {
    float fx = x0 + (x1 - x0) * float(i) / float(n), fy = y0 + (y1 - y0) * float(j) / float(n);
    if (i > 0 && i < n && j > 0 && j < n) {
      fx += jitter * float(std::sin(i * 12.9898 + j * 78.233));
      fy += jitter * float(std::cos(i * 39.346 + j * 11.135));
    }
    return counting(fx, fy);
  };
  std::vector<Corner> v;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      Corner a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1), d = point(i, j + 1);
      // Alternate the diagonal and the winding: neither may matter.
      if ((i + j) % 2) v.insert(v.end(), {a, b, c, a, c, d});
      else v.insert(v.end(), {a, d, b, b, d, c});
    }
  return v;
}

TEST(TriangleFill, MeshesCoverEachPixelOfTheirOutlineOnce) {
  struct Case {
    const char* name;
    float x0, y0, x1, y1;
    int n;
    float jitter;
  };
  const Case cases[] = {
      {"whole pixels", 4, 4, 60, 44, 7, 0},
      {"edges through pixel centres", 3.5f, 2.5f, 59.5f, 42.5f, 8, 0},
      {"edges between centres", 4.25f, 3.75f, 57.75f, 44.25f, 5, 0},
      {"moved inner points", 4, 4, 60, 44, 9, 1.7f},
      {"moved points on centres", 3.5f, 2.5f, 59.5f, 42.5f, 6, 2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas cv;
    std::vector<Corner> mesh = gridMesh(c.x0, c.y0, c.x1, c.y1, c.n, c.jitter);
    fillTriangles(cv.view(), PixelRect{0, 0, kW, kH}, mesh.data(), int(mesh.size()), nullptr, 0, View{}, true);
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        // The outline is upright: a centre inside, or on its top or left side, is covered.
        float cx = x + 0.5f, cy = y + 0.5f;
        int want = (cx >= c.x0 && cx < c.x1 && cy >= c.y0 && cy < c.y1) ? 1 : 0;
        int got = int((cv.at(x, y) >> 16) & 255);
        if (got != want && ++wrong <= 5) ADD_FAILURE() << "pixel " << x << "," << y << " covered " << got << " times";
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(TriangleFill, CircleFanHasNoGapsNorDoubleSeams) {
  for (int segments : {7, 32, 90}) {
    SCOPED_TRACE(segments);
    const float cx = 31.3f, cy = 23.6f, r = 19.2f;
    std::vector<Corner> v;
    v.push_back(counting(cx, cy));
    for (int i = 0; i < segments; ++i) {
      double a = 2 * M_PI * i / segments;
      v.push_back(counting(cx + r * float(std::cos(a)), cy + r * float(std::sin(a))));
    }
    std::vector<int> idx;
    for (int i = 0; i < segments; ++i) idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % segments});
    Canvas cv;
    fillTriangles(cv.view(), PixelRect{0, 0, kW, kH}, v.data(), int(v.size()), idx.data(), int(idx.size()), View{},
                  true);
    // Inside the polygon the fan makes (its inner circle) every pixel once, none twice anywhere.
    const double inner = r * std::cos(M_PI / segments) - 0.75;
    int inside = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        int got = int((cv.at(x, y) >> 16) & 255);
        double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
        ASSERT_LE(got, 1) << x << "," << y;
        if (d < inner) {
          ASSERT_EQ(got, 1) << x << "," << y;
          ++inside;
        }
        if (d > r + 0.75) {
          ASSERT_EQ(got, 0) << x << "," << y;
        }
      }
    EXPECT_GT(inside, 500);
  }
}

std::vector<uint32_t> picture(int w, int h) {
  std::vector<uint32_t> p(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p[size_t(y) * w + x] = 0xff000000u | uint32_t(x * 255 / (w - 1)) << 16 | uint32_t(y * 255 / (h - 1)) << 8 |
                             uint32_t((x * 7 + y * 13) % 256);
  return p;
}

TEST(TriangleFill, ClippedEqualsCropped) {
  std::vector<uint32_t> tex = picture(9, 7);
  const View pic{tex.data(), 9, 7, 9};
  // Flat, shaded, pictured and faded triangles, some reaching past the canvas.
  const std::vector<Corner> v = {
      {-10.3f, 5.1f, 200, 40, 40, 255, 0, 0},     {40.7f, -3.2f, 200, 40, 40, 255, 1, 0},
      {22.2f, 46.9f, 200, 40, 40, 255, 0, 1},     {5.5f, 40.2f, 255, 0, 0, 255, 0, 1},
      {61.9f, 30.4f, 0, 255, 0, 128, 1, 1},       {33.3f, 3.3f, 0, 0, 255, 30, 0.5f, 0},
      {70.0f, 50.0f, 10, 200, 90, 200, 1.2f, 1.1f}, {12.6f, 44.4f, 10, 200, 90, 200, -0.1f, 0.8f},
      {52.1f, -9.0f, 10, 200, 90, 200, 0.6f, -0.2f},
  };
  const PixelRect clips[] = {{0, 0, 20, 48}, {17, 9, 41, 30}, {30, 0, 64, 13}, {5, 40, 64, 48}, {63, 47, 64, 48}};
  for (bool textured : {false, true})
    for (bool additive : {false, true}) {
      auto draw = [&](Canvas& cv, const PixelRect& clip) {
        for (uint32_t& p : cv.px) p = 0xff203040u;
        fillTriangles(cv.view(), clip, v.data(), int(v.size()), nullptr, 0, textured ? pic : View{}, additive);
      };
      Canvas whole;
      draw(whole, PixelRect{0, 0, kW, kH});
      int changed = 0;
      for (uint32_t p : whole.px) changed += p != 0xff203040u;
      ASSERT_GT(changed, 600);
      for (const PixelRect& clip : clips) {
        Canvas part;
        draw(part, clip);
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x) {
            bool in = x >= clip.x0 && x < clip.x1 && y >= clip.y0 && y < clip.y1;
            ASSERT_EQ(part.at(x, y), in ? whole.at(x, y) : 0xff203040u)
                << "clip " << clip.x0 << "," << clip.y0 << " pixel " << x << "," << y << " textured " << textured
                << " additive " << additive;
          }
      }
    }
}

TEST(TriangleFill, TurnedPictureMatchesTheMappedBlit) {
  const int tw = 16, th = 12;
  std::vector<uint32_t> tex = picture(tw, th);
  const View pic{tex.data(), tw, th, tw};
  for (double turn : {0.3, 1.1, 2.6, -0.8}) {
    SCOPED_TRACE(turn);
    // A 30 x 20 rectangle turned about (32, 24); corners 0 -> 1 along u, 0 -> 3 along v.
    const double c = std::cos(turn), s = std::sin(turn);
    double px[4], py[4];
    const double lx[4] = {-15, 15, 15, -15}, ly[4] = {-10, -10, 10, 10};
    for (int i = 0; i < 4; ++i) px[i] = 32 + lx[i] * c - ly[i] * s, py[i] = 24 + lx[i] * s + ly[i] * c;
    // Put the corners on the filler's grid so both sides start from the very same quad.
    for (int i = 0; i < 4; ++i) px[i] = std::round(px[i] * 256) / 256, py[i] = std::round(py[i] * 256) / 256;
    const float uc[4] = {0, 1, 1, 0}, vc[4] = {0, 0, 1, 1};
    std::vector<Corner> v;
    for (int i = 0; i < 4; ++i) v.push_back(Corner{float(px[i]), float(py[i]), 255, 255, 255, 255, uc[i], vc[i]});
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    Canvas tri, mapped;
    fillTriangles(tri.view(), PixelRect{0, 0, kW, kH}, v.data(), 4, idx, 6, pic, false);
    // The same mapping written out for the blit: texel = u0 + s * E1 + t * E3, inverted.
    double e1x = px[1] - px[0], e1y = py[1] - py[0], e3x = px[3] - px[0], e3y = py[3] - py[0];
    double det = e1x * e3y - e3x * e1y;
    double ax = e3y / det, ay = -e3x / det, a0 = -(ax * px[0] + ay * py[0]);
    double bx = -e1y / det, by = e1x / det, b0 = -(bx * px[0] + by * py[0]);
    Mapping m{tw * ax, tw * ay, tw * a0, th * bx, th * by, th * b0};
    blendMapped(mapped.view(), 0, 0, kW, kH, PixelRect{0, 0, kW, kH}, pic, 0, 0, tw, th, m, 255, 255, 255, 255, false);
    int both = 0, onlyOne = 0, differ = 0;
    for (size_t i = 0; i < tri.px.size(); ++i) {
      bool a = tri.px[i] != 0, b = mapped.px[i] != 0;
      if (a && b) {
        ++both;
        if (tri.px[i] != mapped.px[i]) ++differ;
      } else if (a != b) {
        ++onlyOne;
      }
    }
    EXPECT_GT(both, 500);
    EXPECT_EQ(differ, 0);
    // The two decide the outline's own pixels each their way: at most a thin seam of the outline.
    EXPECT_LE(onlyOne, 12);
  }
}

TEST(TriangleFill, CornerColoursShadeAcrossAndModulateThePicture) {
  // A quad red on the left, blue on the right, drawn as two triangles over black.
  const std::vector<Corner> v = {{4, 4, 255, 0, 0, 255, 0, 0},
                                 {60, 4, 0, 0, 255, 255, 1, 0},
                                 {60, 44, 0, 0, 255, 255, 1, 1},
                                 {4, 44, 255, 0, 0, 255, 0, 1}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  std::vector<uint32_t> white(4, 0xffffffffu);
  for (bool textured : {false, true}) {
    SCOPED_TRACE(textured);
    Canvas cv;
    for (uint32_t& p : cv.px) p = 0xff000000u;
    fillTriangles(cv.view(), PixelRect{0, 0, kW, kH}, v.data(), 4, idx, 6,
                  textured ? View{white.data(), 2, 2, 2} : View{}, false);
    for (int y = 4; y < 44; y += 13) {
      int lastRed = 256;
      for (int x = 4; x < 60; ++x) {
        uint32_t p = cv.at(x, y);
        int r = int((p >> 16) & 255), b = int(p & 255);
        double want = 255.0 * (60 - (x + 0.5)) / 56.0;
        ASSERT_NEAR(r, want, 1.5) << x << "," << y;
        ASSERT_NEAR(b, 255 - want, 1.5) << x << "," << y;
        // Both triangles give the same shade along the diagonal: no step across it.
        ASSERT_LE(r, lastRed) << x << "," << y;
        lastRed = r;
      }
    }
  }
}

}  // namespace
}  // namespace stage::pixels
