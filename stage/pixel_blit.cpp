#include "stage/pixel_blit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace stage::pixels {

namespace {

// Rounds v / 255 to the nearest whole number without dividing, exact for products of two bytes (0
// to 65025). For 128 * 128 = 16384: 16512 >> 8 is 64, and (16512 + 64) >> 8 is 64.
inline uint32_t div255(uint32_t v) { return (v + 128 + ((v + 128) >> 8)) >> 8; }

// One premultiplied pixel, modulated, over one destination pixel.
inline uint32_t blendOne(uint32_t s, uint32_t d, uint32_t mr, uint32_t mg, uint32_t mb, uint32_t ma,
                         bool modulate, bool additive) {
  uint32_t sa = s >> 24, sr = (s >> 16) & 255, sg = (s >> 8) & 255, sb = s & 255;
  if (modulate) {
    // Alpha is scaled along with the colours, so the pixel stays premultiplied and the coverage
    // computed below already includes the fade.
    sa = div255(sa * ma);
    sr = div255(sr * mr);
    sg = div255(sg * mg);
    sb = div255(sb * mb);
  }
  uint32_t da = d >> 24, dr = (d >> 16) & 255, dg = (d >> 8) & 255, db = d & 255;
  if (additive) {
    // Sums can pass 255 here, so each channel is clamped; otherwise it would carry into the
    // channel above it in the packed word.
    return std::min(255u, da + sa) << 24 | std::min(255u, dr + sr) << 16 | std::min(255u, dg + sg) << 8 |
           std::min(255u, db + sb);
  }
  // No clamp is needed: a channel is at most sa, and the destination's share at most 255 - sa.
  // Half red 0x80800000 over opaque white gives inv 127, so red is 128 + 127 = 255 and green 0 +
  // 127 = 127.
  uint32_t inv = 255 - sa;
  return (sa + div255(da * inv)) << 24 | (sr + div255(dr * inv)) << 16 | (sg + div255(dg * inv)) << 8 |
         (sb + div255(db * inv));
}

#if defined(__SSE2__)
// x / 255 for eight 16-bit products, rounded.
inline __m128i div255x8(__m128i v) {
  // The lanes are treated as unsigned: the largest sum, 65025 + 128 + 254 = 65407, still fits 16
  // bits, but the shifts must be logical because such values have the top bit set.
  v = _mm_add_epi16(v, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
}

// Each pixel's alpha in all four of its 16-bit lanes (two pixels per register).
inline __m128i alphaLanes(__m128i v) {
  // Little-endian bytes put a pixel's channels in the order blue, green, red, alpha, so alpha is
  // lane 3 of each group of four.
  v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3));
  return _mm_shufflehi_epi16(v, _MM_SHUFFLE(3, 3, 3, 3));
}

// Four pixels: out = s*mod + d*(1 - a(s*mod)).
inline __m128i blend4(__m128i s, __m128i d, __m128i mod, bool modulate, bool additive) {
  const __m128i zero = _mm_setzero_si128();
  // Bytes are widened to 16 bits because a product of two of them needs that much room.
  __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
  if (modulate) {
    slo = div255x8(_mm_mullo_epi16(slo, mod));
    shi = div255x8(_mm_mullo_epi16(shi, mod));
  }
  if (additive) {
    // The saturating byte add does what the std::min calls do in blendOne.
    return _mm_adds_epu8(_mm_packus_epi16(slo, shi), d);
  }
  __m128i dlo = _mm_unpacklo_epi8(d, zero), dhi = _mm_unpackhi_epi8(d, zero);
  const __m128i full = _mm_set1_epi16(255);
  __m128i ilo = _mm_sub_epi16(full, alphaLanes(slo)), ihi = _mm_sub_epi16(full, alphaLanes(shi));
  dlo = div255x8(_mm_mullo_epi16(dlo, ilo));
  dhi = div255x8(_mm_mullo_epi16(dhi, ihi));
  return _mm_packus_epi16(_mm_add_epi16(slo, dlo), _mm_add_epi16(shi, dhi));
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
// Eight pixels at a time where the processor has AVX2: the same arithmetic as blend4, lane by
// lane, so every pixel comes out the same whichever path draws it (a clip moves where a row's
// vector part ends).
#define STAGE_PIXELS_AVX2 1
// The target attribute compiles this function for AVX2 even when the rest of the file is built
// without it, so it may run only after haveAvx2() has returned true.
__attribute__((target("avx2"))) inline __m256i div255x16(__m256i v) {
  v = _mm256_add_epi16(v, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(v, _mm256_srli_epi16(v, 8)), 8);
}

__attribute__((target("avx2"))) inline __m256i alphaLanes16(__m256i v) {
  v = _mm256_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3));
  return _mm256_shufflehi_epi16(v, _MM_SHUFFLE(3, 3, 3, 3));
}

__attribute__((target("avx2"))) inline __m256i blend8(__m256i s, __m256i d, __m256i mod, bool modulate,
                                                        bool additive) {
  const __m256i zero = _mm256_setzero_si256();
  // AVX2 unpacks and packs within each 128-bit half. The two undo each other, so the pixels come
  // back in their original order with no extra permute.
  __m256i slo = _mm256_unpacklo_epi8(s, zero), shi = _mm256_unpackhi_epi8(s, zero);
  if (modulate) {
    slo = div255x16(_mm256_mullo_epi16(slo, mod));
    shi = div255x16(_mm256_mullo_epi16(shi, mod));
  }
  if (additive) return _mm256_adds_epu8(_mm256_packus_epi16(slo, shi), d);
  __m256i dlo = _mm256_unpacklo_epi8(d, zero), dhi = _mm256_unpackhi_epi8(d, zero);
  const __m256i full = _mm256_set1_epi16(255);
  dlo = div255x16(_mm256_mullo_epi16(dlo, _mm256_sub_epi16(full, alphaLanes16(slo))));
  dhi = div255x16(_mm256_mullo_epi16(dhi, _mm256_sub_epi16(full, alphaLanes16(shi))));
  return _mm256_packus_epi16(_mm256_add_epi16(slo, dlo), _mm256_add_epi16(shi, dhi));
}

// The whole blocks of eight; returns how many pixels it did.
__attribute__((target("avx2"))) int blendRow8(uint32_t* d, const uint32_t* s, int n, uint32_t mr, uint32_t mg,
                                              uint32_t mb, uint32_t ma, bool modulate, bool additive) {
  // setr lists lanes from the lowest up, hence blue first and alpha last.
  const __m256i mod = _mm256_setr_epi16(short(mb), short(mg), short(mr), short(ma), short(mb), short(mg), short(mr),
                                        short(ma), short(mb), short(mg), short(mr), short(ma), short(mb), short(mg),
                                        short(mr), short(ma));
  const __m256i alphaMask = _mm256_set1_epi32(int(0xff000000u));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    __m256i a = _mm256_and_si256(sv, alphaMask);
    // With all eight alphas zero the premultiplied colours are zero too, so blending would leave
    // the destination as it is.
    if (_mm256_testz_si256(a, a)) continue;
    // Opaque pixels replace the destination, so it need not be read. That holds only without a
    // fade or tint, which must still be applied, and not for additive drawing, which needs the old
    // value.
    if (!modulate && !additive && _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, alphaMask)) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), sv);
      continue;
    }
    __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), blend8(sv, dv, mod, modulate, additive));
  }
  // A multiple of eight; the caller goes on from this index.
  return i;
}

__attribute__((target("avx2"))) int fillRow8(uint32_t* d, int n, uint32_t premul, bool additive) {
  const __m256i sv = _mm256_set1_epi32(int(premul));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    // The zero multiplier is never used, because modulate is false: the tint and alpha are already
    // in premul.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), blend8(sv, dv, _mm256_setzero_si256(), false, additive));
  }
  return i;
}

bool haveAvx2() {
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
}
#endif

#if defined(__wasm_simd128__)
// The web build: eight pixels a turn in WebAssembly's own vector instructions (the SSE2 path
// through emscripten's translation costs a third more), the same arithmetic lane by lane as
// blend4, so every pixel comes out the same as on the desktop.
#define STAGE_PIXELS_WASM 1
inline v128_t div255w(v128_t v) {
  v = wasm_i16x8_add(v, wasm_i16x8_splat(128));
  return wasm_u16x8_shr(wasm_i16x8_add(v, wasm_u16x8_shr(v, 8)), 8);
}

// Two pixels widened to 16-bit lanes (b, g, r, a each), blended.
inline v128_t blendHalf(v128_t s, v128_t d, v128_t mod, bool modulate) {
  if (modulate) s = div255w(wasm_i16x8_mul(s, mod));
  const v128_t inv = wasm_i16x8_sub(wasm_i16x8_splat(255), wasm_i16x8_shuffle(s, s, 3, 3, 3, 3, 7, 7, 7, 7));
  return wasm_i16x8_add(s, div255w(wasm_i16x8_mul(d, inv)));
}

inline v128_t blend4w(v128_t s, v128_t d, v128_t mod, bool modulate, bool additive) {
  if (additive) {
    v128_t lo = wasm_u16x8_extend_low_u8x16(s), hi = wasm_u16x8_extend_high_u8x16(s);
    if (modulate) {
      lo = div255w(wasm_i16x8_mul(lo, mod));
      hi = div255w(wasm_i16x8_mul(hi, mod));
    }
    return wasm_u8x16_add_sat(wasm_u8x16_narrow_i16x8(lo, hi), d);
  }
  return wasm_u8x16_narrow_i16x8(
      blendHalf(wasm_u16x8_extend_low_u8x16(s), wasm_u16x8_extend_low_u8x16(d), mod, modulate),
      blendHalf(wasm_u16x8_extend_high_u8x16(s), wasm_u16x8_extend_high_u8x16(d), mod, modulate));
}

// The whole blocks of eight; returns how many pixels it did. Blending a transparent pixel
// leaves the destination as it is and an opaque one unmodulated gives the source, so a block
// is skipped or copied whole only when all eight are so.
int blendRowWasm(uint32_t* d, const uint32_t* s, int n, uint32_t mr, uint32_t mg, uint32_t mb, uint32_t ma,
                 bool modulate, bool additive) {
  const v128_t mod = wasm_i16x8_make(short(mb), short(mg), short(mr), short(ma), short(mb), short(mg), short(mr),
                                     short(ma));
  const v128_t alphaMask = wasm_i32x4_splat(int(0xff000000u));
  const bool plain = !modulate && !additive;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const v128_t s0 = wasm_v128_load(s + i), s1 = wasm_v128_load(s + i + 4);
    const v128_t a0 = wasm_v128_and(s0, alphaMask), a1 = wasm_v128_and(s1, alphaMask);
    if (!wasm_v128_any_true(wasm_v128_or(a0, a1))) continue;
    if (plain && wasm_i32x4_all_true(wasm_v128_and(wasm_i32x4_eq(a0, alphaMask), wasm_i32x4_eq(a1, alphaMask)))) {
      wasm_v128_store(d + i, s0);
      wasm_v128_store(d + i + 4, s1);
      continue;
    }
    wasm_v128_store(d + i, blend4w(s0, wasm_v128_load(d + i), mod, modulate, additive));
    wasm_v128_store(d + i + 4, blend4w(s1, wasm_v128_load(d + i + 4), mod, modulate, additive));
  }
  return i;
}

int fillRowWasm(uint32_t* d, int n, uint32_t premul, bool additive) {
  const v128_t sv = wasm_i32x4_splat(int(premul));
  const v128_t none = wasm_i16x8_splat(0);
  int i = 0;
  for (; i + 4 <= n; i += 4) wasm_v128_store(d + i, blend4w(sv, wasm_v128_load(d + i), none, false, additive));
  return i;
}
#endif

}  // namespace

void blendRow(uint32_t* d, const uint32_t* s, int n, uint32_t mr, uint32_t mg, uint32_t mb, uint32_t ma,
              bool modulate, bool additive) {
  int i = 0;
#if defined(STAGE_PIXELS_AVX2)
  if (haveAvx2()) i = blendRow8(d, s, n, mr, mg, mb, ma, modulate, additive);
#endif
#if defined(STAGE_PIXELS_WASM)
  i = blendRowWasm(d, s, n, mr, mg, mb, ma, modulate, additive);
#endif
#if defined(__SSE2__)
  const __m128i mod = _mm_set_epi16(short(ma), short(mr), short(mg), short(mb), short(ma), short(mr),
                                    short(mg), short(mb));
  const __m128i alphaMask = _mm_set1_epi32(int(0xff000000u));
  for (; i + 4 <= n; i += 4) {
    __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    __m128i a = _mm_and_si128(sv, alphaMask);
    // Fully transparent blocks are common (the corners of round pictures): nothing to do.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xffff) continue;
    if (!modulate && !additive && _mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaMask)) == 0xffff) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sv);
      continue;
    }
    __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), blend4(sv, dv, mod, modulate, additive));
  }
#endif
  for (; i < n; ++i) {
    uint32_t sp = s[i];
    if ((sp >> 24) == 0) continue;
    d[i] = blendOne(sp, d[i], mr, mg, mb, ma, modulate, additive);
  }
}

void setRow(uint32_t* d, int n, uint32_t value) {
  int i = 0;
  // Plain stores, sixteen pixels a turn: what the compiler makes of std::fill at the desktop's -O2
  // is a pixel at a time, and so is SDL's fill built for the web.
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi32(int(value));
  for (; i + 16 <= n; i += 16) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 4), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 8), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 12), v);
  }
  for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), v);
#endif
  std::fill(d + i, d + n, value);
}

namespace {
// What the stencil's pixel lets through: its alpha, or all or nothing past a threshold.
inline uint32_t coverOf(uint32_t stencil, uint32_t cut, bool inverted) {
  const uint32_t sa = stencil >> 24;
  const uint32_t cover = cut > 0 ? (sa > cut ? 255u : 0u) : sa;
  return inverted ? 255 - cover : cover;
}
}  // namespace

void maskRow(uint32_t* content, const uint32_t* stencil, int n, uint32_t cut, bool inverted) {
  int i = 0;
#if defined(__SSE2__)
  // Four pixels a turn, (v * cover + 127) / 255 in 16-bit lanes; the division is exact as
  // (x + (x >> 8) + 1) >> 8 for every x it meets (below 65153).
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(255), cutv = _mm_set1_epi32(int(cut));
  const __m128i half = _mm_set1_epi16(127), one = _mm_set1_epi16(1);
  for (; i + 4 <= n; i += 4) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(content + i));
    __m128i cover = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(stencil + i)), 24);
    if (cut > 0) cover = _mm_and_si128(_mm_cmpgt_epi32(cover, cutv), full);
    if (inverted) cover = _mm_sub_epi32(full, cover);
    // The cover in each byte of its pixel, then in each 16-bit lane.
    cover = _mm_or_si128(cover, _mm_slli_epi32(cover, 8));
    cover = _mm_or_si128(cover, _mm_slli_epi32(cover, 16));
    auto scale = [&](__m128i v, __m128i k) {
      __m128i x = _mm_add_epi16(_mm_mullo_epi16(v, k), half);
      return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), one), 8);
    };
    const __m128i lo = scale(_mm_unpacklo_epi8(c, zero), _mm_unpacklo_epi8(cover, zero));
    const __m128i hi = scale(_mm_unpackhi_epi8(c, zero), _mm_unpackhi_epi8(cover, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(content + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) {
    const uint32_t c = content[i];
    if (c == 0) continue;
    const uint32_t cover = coverOf(stencil[i], cut, inverted);
    if (cover == 255) continue;
    auto sc = [cover](uint32_t v) { return (v * cover + 127) / 255; };
    content[i] = sc(c >> 24) << 24 | sc((c >> 16) & 255) << 16 | sc((c >> 8) & 255) << 8 | sc(c & 255);
  }
}

void setRect(View dst, const PixelRect& area, uint32_t value) {
  const PixelRect a = area.intersect(PixelRect{0, 0, dst.w, dst.h});
  if (a.empty()) return;
  for (int y = a.y0; y < a.y1; ++y) setRow(dst.px + size_t(y) * size_t(dst.stride) + size_t(a.x0), a.x1 - a.x0, value);
}

void fillRow(uint32_t* d, int n, uint32_t premul, bool additive) {
  int i = 0;
  uint32_t a = premul >> 24;
  if (a == 255 && !additive) {
    setRow(d, n, premul);
    return;
  }
#if defined(STAGE_PIXELS_AVX2)
  if (haveAvx2()) i = fillRow8(d, n, premul, additive);
#endif
#if defined(STAGE_PIXELS_WASM)
  i = fillRowWasm(d, n, premul, additive);
#endif
#if defined(__SSE2__)
  const __m128i sv = _mm_set1_epi32(int(premul));
  for (; i + 4 <= n; i += 4) {
    __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), blend4(sv, dv, _mm_setzero_si128(), false, additive));
  }
#endif
  for (; i < n; ++i) d[i] = blendOne(premul, d[i], 0, 0, 0, 0, false, additive);
}

void premultiply(const uint32_t* src, uint32_t* dst, int count) {
  for (int i = 0; i < count; ++i) {
    // The source pixel is read whole before dst[i] is written, which is what makes working in
    // place possible.
    uint32_t p = src[i], a = p >> 24;
    if (a == 255) {
      dst[i] = p;
    } else if (a == 0) {
      dst[i] = 0;
    } else {
      // Scaling by a / 255 leaves each colour at or below alpha, as the blend loops require:
      // 0x80ff0000 becomes 0x80800000.
      dst[i] = a << 24 | div255(((p >> 16) & 255) * a) << 16 | div255(((p >> 8) & 255) * a) << 8 |
               div255((p & 255) * a);
    }
  }
}

void unpremultiply(const uint32_t* src, uint32_t* dst, int count) {
  for (int i = 0; i < count; ++i) {
    uint32_t p = src[i], a = p >> 24;
    // Alpha 0 has to be caught here, since the formula below divides by it.
    if (a == 255 || a == 0) {
      dst[i] = a == 0 ? 0 : p;
      continue;
    }
    // Adding a / 2 rounds to nearest: c = 64 at a = 128 gives (16320 + 64) / 128 = 128. The clamp
    // keeps a colour larger than its alpha from spilling into the next channel. Low alphas do not
    // restore the original exactly; at alpha 1 a channel can only be 0 or 255.
    auto un = [a](uint32_t c) { return std::min(255u, (c * 255 + a / 2) / a); };
    dst[i] = a << 24 | un((p >> 16) & 255) << 16 | un((p >> 8) & 255) << 8 | un(p & 255);
  }
}

void blendImage(View dst, int dx, int dy, View src, int sx, int sy, int w, int h, uint8_t r,
                uint8_t g, uint8_t b, uint8_t a, bool additive) {
  // Clip against the destination and the source.
  if (dx < 0) {
    // Columns cut off the left are skipped in the picture too. With dx = -3 and w = 10, drawing
    // starts 3 texels further in and 7 columns remain.
    sx -= dx;
    w += dx;
    dx = 0;
  }
  if (dy < 0) {
    sy -= dy;
    h += dy;
    dy = 0;
  }
  // This must follow the left and top cuts, because the room left depends on the adjusted dx, dy,
  // sx and sy.
  w = std::min({w, dst.w - dx, src.w - sx});
  h = std::min({h, dst.h - dy, src.h - sy});
  // A source start that is still negative drops the whole draw; it is not clipped the way a
  // negative dx is.
  if (w <= 0 || h <= 0 || sx < 0 || sy < 0 || a == 0) return;
  // Premultiplied modulation: colour channels scale by tint and fade together.
  bool modulate = r != 255 || g != 255 || b != 255 || a != 255;
  // The picture is premultiplied, so a fade must darken its colours as well: r = 200 with a = 128
  // gives mr = 100, and ma stays 128.
  uint32_t mr = div255(uint32_t(r) * a), mg = div255(uint32_t(g) * a), mb = div255(uint32_t(b) * a), ma = a;
  for (int y = 0; y < h; ++y)
    blendRow(dst.px + size_t(dy + y) * size_t(dst.stride) + size_t(dx),
             src.px + size_t(sy + y) * size_t(src.stride) + size_t(sx), w, mr, mg, mb, ma, modulate,
             additive);
}

void blendFill(View dst, int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
               bool additive) {
  if (x < 0) {
    w += x;
    x = 0;
  }
  if (y < 0) {
    h += y;
    y = 0;
  }
  w = std::min(w, dst.w - x);
  h = std::min(h, dst.h - y);
  if (w <= 0 || h <= 0 || a == 0) return;
  // The colour is premultiplied once for the whole rectangle, so the rows need no modulation.
  uint32_t premul = uint32_t(a) << 24 | div255(uint32_t(r) * a) << 16 | div255(uint32_t(g) * a) << 8 |
                    div255(uint32_t(b) * a);
  for (int row = 0; row < h; ++row) fillRow(dst.px + size_t(y + row) * size_t(dst.stride) + size_t(x), w, premul, additive);
}

namespace {
// a + (b - a) * f / 256 for every channel, two channels at a time in 32-bit lanes.
inline uint32_t lerp2(uint32_t a, uint32_t b, uint32_t f) {
  // Two channels share one multiplication, 16 bits apart. The weights sum to 256, so a channel
  // reaches at most 255 * 256 = 65280 and cannot carry into its neighbour.
  uint32_t lo = ((a & 0x00ff00ffu) * (256 - f) + (b & 0x00ff00ffu) * f) >> 8 & 0x00ff00ffu;
  // These channels were shifted down by 8 first, so the product already sits in their final place
  // and only needs masking.
  uint32_t hi = (((a >> 8) & 0x00ff00ffu) * (256 - f) + ((b >> 8) & 0x00ff00ffu) * f) & 0xff00ff00u;
  return lo | hi;
}

// Where the centre of pixel i of n falls among m source pixels, in 16.16 fixed point (centres
// of source pixels at whole numbers), worked out exactly from i alone.
inline int64_t sourceAt(int i, int n, int m) {
  int64_t num = (2 * int64_t(i) + 1) * int64_t(m) * 65536 - int64_t(n) * 65536;
  int64_t den = 2 * int64_t(n);
  // Division in C++ truncates towards zero, so negative positions are rounded down by hand. Pixel
  // 0 of 4 over 2 source pixels gives -131072 / 8 = -16384, a quarter pixel before the first
  // centre.
  return num >= 0 ? num / den : -((-num + den - 1) / den);
}

// The x range [lo, hi) of a row where lo <= k*x + c < hi holds (x at pixel centres).
void narrow(double k, double c, double lo, double hi, int& from, int& to) {
  // The value is practically constant along the row, and dividing by k would blow up; the row is
  // either kept whole or emptied.
  if (std::fabs(k) < 1e-12) {
    double v = c + k * (from + 0.5);
    if (v < lo || v >= hi) to = from;
    return;
  }
  double a = (lo - c) / k - 0.5, b = (hi - c) / k - 0.5;
  // A negative k makes the limits trade places.
  if (a > b) std::swap(a, b);
  // Nearly flat mappings put the limits far away; keep them where an int holds them.
  auto whole = [](double v) { return int(std::clamp(std::ceil(v), -2e9, 2e9)); };
  // Rounding both limits up gives the first pixel inside and the first one past the end. With k =
  // 2, c = 0 and the range 0 to 10, the limits -0.5 and 4.5 become 0 and 5, so pixels 0 to 4 stay.
  from = std::max(from, whole(a));
  to = std::min(to, whole(b));
}
}  // namespace

void sampleRow(View src, int sx0, int sy0, int sx1, int sy1, const Mapping& m, int y, int from, int to,
               uint32_t* out) {
  // The texel position of a pixel depends on its row and column alone, never on where the span
  // or the clip starts: one rounding per row at column 0, then whole steps.
  const double yc = y + 0.5;
  const int64_t du = int64_t(std::llround(m.ux * 65536.0)), dv = int64_t(std::llround(m.vx * 65536.0));
  int64_t u = int64_t(std::llround((m.ux * 0.5 + m.uy * yc + m.u0 - 0.5) * 65536.0)) + du * from;
  int64_t v = int64_t(std::llround((m.vx * 0.5 + m.vy * yc + m.v0 - 0.5) * 65536.0)) + dv * from;
  for (int x = from; x < to; ++x, u += du, v += dv) {
    int iu = int(std::clamp<int64_t>(u >> 16, sx0 - 1, sx1)), iv = int(std::clamp<int64_t>(v >> 16, sy0 - 1, sy1));
    uint32_t fu = uint32_t(u >> 8) & 255, fv = uint32_t(v >> 8) & 255;
    int ua = iu < sx0 ? sx0 : (iu >= sx1 ? sx1 - 1 : iu);
    int ub = iu + 1 < sx0 ? sx0 : (iu + 1 >= sx1 ? sx1 - 1 : iu + 1);
    int va = iv < sy0 ? sy0 : (iv >= sy1 ? sy1 - 1 : iv);
    int vb = iv + 1 < sy0 ? sy0 : (iv + 1 >= sy1 ? sy1 - 1 : iv + 1);
    const uint32_t* ra = src.px + size_t(va) * size_t(src.stride);
    const uint32_t* rb = src.px + size_t(vb) * size_t(src.stride);
    out[x - from] = lerp2(lerp2(ra[ua], ra[ub], fu), lerp2(rb[ua], rb[ub], fu), fv);
  }
}

void blendMapped(View dst, int x0, int y0, int x1, int y1, const PixelRect& clip, View src, int sx0, int sy0,
                 int sx1, int sy1, const Mapping& m, uint8_t r, uint8_t g, uint8_t b, uint8_t a, bool additive) {
  // Rows are worked out on their own; along a row the texel position steps from the start of
  // the whole row, so where the clip cuts the row changes nothing.
  const int cx0 = std::max({clip.x0, 0, x0}), cx1 = std::min({clip.x1, dst.w, x1});
  y0 = std::max({y0, clip.y0, 0});
  y1 = std::min({y1, clip.y1, dst.h});
  if (cx0 >= cx1) return;
  // A picture rectangle may reach past its texture on any side; only texels that exist are read.
  sx0 = std::max(sx0, 0);
  sy0 = std::max(sy0, 0);
  sx1 = std::min(sx1, src.w);
  sy1 = std::min(sy1, src.h);
  if (x0 >= x1 || y0 >= y1 || sx0 >= sx1 || sy0 >= sy1 || a == 0) return;
  bool modulate = r != 255 || g != 255 || b != 255 || a != 255;
  uint32_t mr = div255(uint32_t(r) * a), mg = div255(uint32_t(g) * a), mb = div255(uint32_t(b) * a), ma = a;
  static thread_local std::vector<uint32_t> span;
  for (int y = y0; y < y1; ++y) {
    double yc = y + 0.5;
    int from = x0, to = x1;
    narrow(m.ux, m.uy * yc + m.u0, sx0, sx1, from, to);
    narrow(m.vx, m.vy * yc + m.v0, sy0, sy1, from, to);
    uint32_t* row = dst.px + size_t(y) * size_t(dst.stride);
    if (from >= to) continue;
    from = std::max(from, cx0);
    to = std::min(to, cx1);
    if (from >= to) continue;
    if (span.size() < size_t(to - from)) span.resize(size_t(to - from));
    sampleRow(src, sx0, sy0, sx1, sy1, m, y, from, to, span.data());
    // Sampling is per pixel; the blending of the row goes four at a time.
    blendRow(row + from, span.data(), to - from, mr, mg, mb, ma, modulate, additive);
  }
}

void stretch(View src, View dst, const PixelRect& area, bool keepAlpha) {
  PixelRect a = area.intersect(PixelRect{0, 0, dst.w, dst.h});
  if (a.empty() || src.w <= 0 || src.h <= 0) return;
  struct Tap {
    int at0, at1;
    uint32_t f;
  };
  auto taps = [](int i, int n, int m) {
    int64_t p = sourceAt(i, n, m);
    int64_t i0 = p >> 16;
    auto clampTo = [m](int64_t v) { return int(std::clamp<int64_t>(v, 0, m - 1)); };
    return Tap{clampTo(i0), clampTo(i0 + 1), uint32_t(p >> 8) & 255};
  };
  const uint32_t opaque = keepAlpha ? 0u : 0xff000000u;
  if (src.w == dst.w && src.h == dst.h) {
    // The same size: every pixel centre falls on its own source pixel (no weight on the next),
    // so the stretch is a copy. The page's canvas has the canvas's own size, and a whole frame
    // shown there is copied rather than filtered.
    for (int y = a.y0; y < a.y1; ++y) {
      const uint32_t* in = src.px + size_t(y) * size_t(src.stride);
      uint32_t* out = dst.px + size_t(y) * size_t(dst.stride);
      for (int x = a.x0; x < a.x1; ++x) out[x] = in[x] | opaque;
    }
    return;
  }
  static thread_local std::vector<Tap> columns;
  columns.resize(size_t(a.x1 - a.x0));
  for (int x = a.x0; x < a.x1; ++x) columns[size_t(x - a.x0)] = taps(x, dst.w, src.w);
  for (int y = a.y0; y < a.y1; ++y) {
    Tap row = taps(y, dst.h, src.h);
    const uint32_t* r0 = src.px + size_t(row.at0) * size_t(src.stride);
    const uint32_t* r1 = src.px + size_t(row.at1) * size_t(src.stride);
    uint32_t* out = dst.px + size_t(y) * size_t(dst.stride);
    for (int x = a.x0; x < a.x1; ++x) {
      const Tap& c = columns[size_t(x - a.x0)];
      out[x] = lerp2(lerp2(r0[c.at0], r0[c.at1], c.f), lerp2(r1[c.at0], r1[c.at1], c.f), row.f) | opaque;
    }
  }
}

}  // namespace stage::pixels
