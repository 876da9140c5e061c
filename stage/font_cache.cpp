#include "stage/font_cache.h"

#include <SDL_ttf.h>
#include <sys/stat.h>

#include <map>
#include <set>
#include <tuple>

#include "stage/data/file_utils.h"
#include "stage/director.h"
#include "util/log.h"

namespace stage {

namespace {
int g_face = 2;  // simplified Chinese shapes unless the locale asks otherwise

bool exists(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

struct OpenFont {
  TTF_Font* font = nullptr;
  unsigned lastUse = 0;  // the scene-change generation it was last asked for in
};

struct Cache {
  std::map<std::tuple<std::string, int, int, bool, int>, OpenFont> fonts;
  std::set<std::string> failed;
  unsigned generation = 0;
};
Cache& cache() {
  static Cache* c = [] {
    auto* made = new Cache();
    Director::instance().addReleaseStep([] { closeFontsUnusedSinceLastSceneChange(); });
    return made;
  }();
  return *c;
}
}  // namespace

// Every label size and style opens a face of its own (over a megabyte of tables and glyphs for
// the CJK collection), and screens use many: kept for good, they added up over a session.
// Nothing holds a font beyond the call that asked for it (a label draws its text into a picture
// at once), so a font can go whenever no scene asks for it; the new scene's labels, made before
// it took over, asked for theirs since the last change, and any other reopens on its next use.
void closeFontsUnusedSinceLastSceneChange() {
  Cache& c = cache();
  for (auto it = c.fonts.begin(); it != c.fonts.end();) {
    if (it->second.lastUse != c.generation) {
      TTF_CloseFont(it->second.font);
      it = c.fonts.erase(it);
    } else {
      ++it;
    }
  }
  ++c.generation;
}

size_t openFontCount() { return cache().fonts.size(); }

const std::string& systemFontFile() {
  // Runs once, and an empty result is kept too, so a missing font is logged a single time. The
  // environment variable counts only if it names a regular file.
  static const std::string path = [] {
    const char* env = getenv("TESSERA_FONT");
    if (env && exists(env)) return std::string(env);
    for (const char* p : {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                          "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
      if (exists(p)) return std::string(p);
    TLOGE("stage", "no system font found (install fonts-noto-cjk); labels stay empty");
    return std::string();
  }();
  return path;
}

// Affects later openFont calls for the system font; fonts already handed out keep their face, as
// the face is part of the cache key.
void setSystemFontFace(int index) { g_face = index; }
int systemFontFace() { return g_face; }

TTF_Font* openFont(const FontKey& key) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    static bool logged = false;
    if (!logged) TLOGE("stage", "font engine failed to start: %s", TTF_GetError());
    logged = true;
    return nullptr;
  }
  std::string path = key.path;
  int face = 0;
  if (path.empty()) {
    path = systemFontFile();
    if (path.empty()) return nullptr;
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".ttc") == 0) face = g_face;
  } else {
    std::string full = FileUtils::instance().fullPathFor(path);
    if (full.empty()) {
      if (cache().failed.insert(path).second) TLOGE("stage", "font not found: %s", path.c_str());
      return nullptr;
    }
    path = full;
  }
  int size = std::max(1, key.size);
  auto k = std::make_tuple(path, face, size, key.bold, key.outline);
  auto it = cache().fonts.find(k);
  if (it != cache().fonts.end()) {
    it->second.lastUse = cache().generation;
    return it->second.font;
  }
  if (cache().failed.count(path)) return nullptr;
  TTF_Font* f = TTF_OpenFontIndex(path.c_str(), size, face);
  if (!f) {
    cache().failed.insert(path);
    TLOGE("stage", "font cannot be read: %s (%s)", path.c_str(), TTF_GetError());
    return nullptr;
  }
  if (key.bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  if (key.outline > 0) TTF_SetFontOutline(f, key.outline);
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  cache().fonts[k] = OpenFont{f, cache().generation};
  return f;
}

}  // namespace stage
