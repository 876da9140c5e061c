// tessera_contact_sheet OUT.png CELL FILE...: lays PNG pictures out on one sheet, each scaled
// into a square cell over a checkerboard (so transparency shows), with its name below. For
// looking over generated art at a glance.
#include <cairo.h>

#include <cstddef>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// JPEG pages are read with libjpeg into a cairo surface.
static cairo_surface_t* loadJpeg(const char* path) {
  FILE* f = std::fopen(path, "rb");
  // An invalid format yields a surface in an error state, so main handles an unopenable file just
  // like an unreadable PNG.
  if (!f) return cairo_image_surface_create(CAIRO_FORMAT_INVALID, 0, 0);
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, f);
  jpeg_read_header(&cinfo, TRUE);
  // Has to be set between reading the header, which picks a default, and starting the
  // decompression. It guarantees the three bytes per pixel that row is sized for.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  int w = cinfo.output_width, h = cinfo.output_height;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  std::vector<unsigned char> row(w * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    // Taken before the read, which moves output_scanline on.
    int y = cinfo.output_scanline;
    JSAMPROW rp = row.data();
    jpeg_read_scanlines(&cinfo, &rp, 1);
    // Rows are stride bytes apart, as cairo may pad them.
    uint32_t* dst = reinterpret_cast<uint32_t*>(data + y * stride);
    // Cairo keeps a pixel as one 32-bit number with red above green above blue: 255, 128, 0
    // becomes 0xffff8000.
    for (int x = 0; x < w; ++x) dst[x] = 0xff000000u | (row[x * 3] << 16) | (row[x * 3 + 1] << 8) | row[x * 3 + 2];
  }
  // Tells cairo that the pixels were changed behind its back.
  cairo_surface_mark_dirty(s);
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  std::fclose(f);
  return s;
}

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: tessera_contact_sheet OUT.png CELL FILE...\n");
    return 2;
  }
  // Text that is not a number reads as 0 and so becomes 32.
  const int cell = std::max(32, std::atoi(argv[2]));
  const int label = 28, pad = 8;
  std::vector<std::string> files(argv + 3, argv + argc);
  // Aims at a sheet about 1600 pixels wide, with no more columns than pictures and at least one
  // for very large cells. A cell of 192 gives 1600 / 200 = 8 columns.
  const int cols = std::max(1, std::min<int>(files.size(), 1600 / (cell + pad)));
  // Rounds up: 20 files in 8 columns need (20 + 7) / 8 = 3 rows, and the sheet becomes 1608 by
  // 692.
  const int rows = (static_cast<int>(files.size()) + cols - 1) / cols;
  const int W = cols * (cell + pad) + pad, H = rows * (cell + label + pad) + pad;
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.35, 0.37, 0.4);
  cairo_paint(cr);
  for (size_t i = 0; i < files.size(); ++i) {
    int x = pad + (i % cols) * (cell + pad), y = pad + (i / cols) * (cell + label + pad);
    for (int cy = 0; cy < cell; cy += 12)
      for (int cx = 0; cx < cell; cx += 12) {
        bool dark = ((cx / 12) + (cy / 12)) % 2;
        cairo_set_source_rgb(cr, dark ? 0.78 : 0.9, dark ? 0.78 : 0.9, dark ? 0.8 : 0.92);
        // Squares at the right and bottom edges are cut to the cell. In a cell of 32 the third
        // square is only 8 wide.
        cairo_rectangle(cr, x + cx, y + cy, std::min(12, cell - cx), std::min(12, cell - cy));
        cairo_fill(cr);
      }
    const std::string& file = files[i];
    bool jpeg = file.size() > 4 && file.compare(file.size() - 4, 4, ".jpg") == 0;
    cairo_surface_t* img = jpeg ? loadJpeg(file.c_str()) : cairo_image_surface_create_from_png(file.c_str());
    // A picture that cannot be read leaves its checkerboard empty and unlabelled, and does not
    // change the exit status.
    if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
      int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
      // Shrinks to fit but never enlarges. A 400x200 picture in a cell of 192 gets k = 0.48, is
      // drawn 192x96 and sits 48 pixels down.
      double k = std::min(1.0, std::min(double(cell) / w, double(cell) / h));
      cairo_save(cr);
      // Moves before scaling, so the offset is in sheet pixels. The restore below keeps the scale
      // away from the label.
      cairo_translate(cr, x + (cell - w * k) / 2, y + (cell - h * k) / 2);
      cairo_scale(cr, k, k);
      cairo_set_source_surface(cr, img, 0, 0);
      cairo_paint(cr);
      cairo_restore(cr);
      std::string name = files[i];
      size_t cut = name.find("resources/");
      // The 10 is the length of "resources/"; paths without it are shown in full.
      if (cut != std::string::npos) name = name.substr(cut + 10);
      name += " " + std::to_string(w) + "x" + std::to_string(h);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
      cairo_set_font_size(cr, 11);
      double shown = 0;
      // long names wrap onto a second line
      std::string first = name.substr(0, std::min<size_t>(name.size(), cell / 6)), rest;
      if (first.size() < name.size()) rest = name.substr(first.size());
      cairo_move_to(cr, x, y + cell + 12);
      cairo_show_text(cr, first.c_str());
      if (!rest.empty()) {
        cairo_move_to(cr, x, y + cell + 25);
        cairo_show_text(cr, rest.c_str());
      }
      (void)shown;
    }
    cairo_surface_destroy(img);
  }
  cairo_destroy(cr);
  // Success depends on writing the sheet alone.
  int rc = cairo_surface_write_to_png(sheet, argv[1]) == CAIRO_STATUS_SUCCESS ? 0 : 1;
  cairo_surface_destroy(sheet);
  return rc;
}
