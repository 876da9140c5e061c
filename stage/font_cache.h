#pragma once
// Opened fonts, shared by every label: one TTF_Font per file, face, size and style. A font file
// that cannot be opened is logged once and answers nullptr afterwards.
//
// A font is the caller's only for the call it made (draw or measure with it at once, never keep
// it): after every scene change, once the left scene is gone, the fonts nobody asked for since
// the change before are closed, and a later call opens them again.
#include <cstddef>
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
// The director's release step (registered with the first font); for tests also by hand.
void closeFontsUnusedSinceLastSceneChange();
// How many fonts are open now.
size_t openFontCount();
// The system font's file and the face to use (depends on the locale).
const std::string& systemFontFile();
void setSystemFontFace(int index);
int systemFontFace();

}  // namespace stage
