#pragma once
// Opened fonts, shared by every label: one TTF_Font per file, face, size and style. A font file
// that cannot be opened is logged once and answers nullptr afterwards.
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace stage {

struct FontKey {
  std::string path;  // empty: the system font
  int size = 24;
  bool bold = false;
  int outline = 0;
};

TTF_Font* openFont(const FontKey& key);
// The system font's file and the face to use (depends on the locale).
const std::string& systemFontFile();
void setSystemFontFace(int index);
int systemFontFace();

}  // namespace stage
