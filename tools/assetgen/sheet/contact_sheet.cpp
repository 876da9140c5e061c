// tessera_contact_sheet OUT.png CELL FILE...: lays PNG pictures out on one sheet, each scaled
// into a square cell over a checkerboard (so transparency shows), with its name below. For
// looking over generated art at a glance.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: tessera_contact_sheet OUT.png CELL FILE...\n");
    return 2;
  }
  const int cell = std::max(32, std::atoi(argv[2]));
  const int label = 28, pad = 8;
  std::vector<std::string> files(argv + 3, argv + argc);
  const int cols = std::max(1, std::min<int>(files.size(), 1600 / (cell + pad)));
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
        cairo_rectangle(cr, x + cx, y + cy, std::min(12, cell - cx), std::min(12, cell - cy));
        cairo_fill(cr);
      }
    cairo_surface_t* img = cairo_image_surface_create_from_png(files[i].c_str());
    if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
      int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
      double k = std::min(1.0, std::min(double(cell) / w, double(cell) / h));
      cairo_save(cr);
      cairo_translate(cr, x + (cell - w * k) / 2, y + (cell - h * k) / 2);
      cairo_scale(cr, k, k);
      cairo_set_source_surface(cr, img, 0, 0);
      cairo_paint(cr);
      cairo_restore(cr);
      std::string name = files[i];
      size_t cut = name.find("resources/");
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
  int rc = cairo_surface_write_to_png(sheet, argv[1]) == CAIRO_STATUS_SUCCESS ? 0 : 1;
  cairo_surface_destroy(sheet);
  return rc;
}
