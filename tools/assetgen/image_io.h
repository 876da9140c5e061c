#pragma once
// Encoding pictures and writing files so that unchanged outputs keep their time stamps.
#include <cairo.h>

#include <string>

namespace assetgen {

// PNG through cairo's own writer (no time stamp or other varying chunk).
std::string encodePng(cairo_surface_t* s);
// Baseline JPEG, the picture flattened onto white; fixed quality and no varying header fields.
std::string encodeJpeg(cairo_surface_t* s, int quality);

bool readFile(const std::string& path, std::string& out);
// Writes only when the bytes differ from what the file holds; creates parent folders.
// Returns false on a write error.
bool writeIfChanged(const std::string& path, const std::string& bytes);
bool makeDirs(const std::string& path);

}  // namespace assetgen
