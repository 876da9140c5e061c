#include "stage/page_canvas.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The rectangles (x, y, w, h each) of the page-order pixels at `pixels` (w x h, the canvas's own
// size) onto the canvas.
// One ImageData of the canvas's size is kept, and only each rectangle's rows are copied into it
// and put: the rest of the canvas keeps what it shows.
EM_JS(void, tessera_page_canvas_put, (const uint8_t* pixels, int w, int h, const int* rects, int count), {
  const canvas = Module["canvas"];
  let page = Module["tesseraCanvas"];
  if (!page || page.canvas !== canvas || page.image.width !== w || page.image.height !== h) {
    // Desynchronized: the canvas goes to the screen without a commit of the whole page, which
    // in a browser drawing without a GPU costs several times what putting the pixels does.
    const ctx = canvas.getContext("2d", {alpha: false, desynchronized: true});
    page = Module["tesseraCanvas"] = {canvas: canvas, ctx: ctx, image: ctx.createImageData(w, h)};
  }
  const data = page.image.data;
  const heap = HEAPU8;
  const row = w * 4;
  for (let i = 0; i < count; ++i) {
    const at = (rects >> 2) + 4 * i;
    const x = HEAP32[at], y = HEAP32[at + 1], rw = HEAP32[at + 2], rh = HEAP32[at + 3];
    if (rw === w) {
      const from = y * row;
      data.set(heap.subarray(pixels + from, pixels + from + rh * row), from);
    } else {
      for (let r = y; r < y + rh; ++r) {
        const from = r * row + x * 4;
        data.set(heap.subarray(pixels + from, pixels + from + rw * 4), from);
      }
    }
    page.ctx.putImageData(page.image, 0, 0, x, y, rw, rh);
  }
});
#endif

namespace stage {

void PageCanvas::put(const uint32_t* argb, int w, int h, int stride, const std::vector<PixelRect>& parts) {
  if (w <= 0 || h <= 0) return;
  if (w != w_ || h != h_) {
    rgba_.assign(size_t(w) * size_t(h), 0xff000000u);
    w_ = w;
    h_ = h;
  }
  std::vector<int> rects;
  rects.reserve(parts.size() * 4);
  const PixelRect all{0, 0, w, h};
  for (const PixelRect& p : parts) {
    const PixelRect r = p.intersect(all);
    if (r.empty()) continue;
    for (int y = r.y0; y < r.y1; ++y) {
      const uint32_t* in = argb + size_t(y) * size_t(stride);
      uint32_t* out = rgba_.data() + size_t(y) * size_t(w);
      // 0xAARRGGBB in memory is B, G, R, A; the page wants R, G, B, A (opaque).
      for (int x = r.x0; x < r.x1; ++x) {
        const uint32_t v = in[x];
        out[x] = 0xff000000u | (v & 0x0000ff00u) | ((v >> 16) & 0xffu) | ((v & 0xffu) << 16);
      }
    }
    rects.insert(rects.end(), {r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
  }
#ifdef __EMSCRIPTEN__
  if (!rects.empty())
    tessera_page_canvas_put(reinterpret_cast<const uint8_t*>(rgba_.data()), w, h, rects.data(), int(rects.size() / 4));
#endif
}

}  // namespace stage
