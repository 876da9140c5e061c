/*
 * Decodes pictures into ARGB8888 surfaces and keeps the resulting textures by name. The creators
 * all end in createFromSurface, which takes over the surface. TextureCache::get looks among the
 * loaded textures, then among the names that failed, and only then reads and decodes the file. The
 * cache's three containers move together: a name is never both loaded and failed, and fromDisk_
 * holds only loaded names that releaseUnused may drop.
 */
#include "stage/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include "stage/data/file_utils.h"
#include "stage/node.h"
#include "stage/renderer.h"
#include "util/log.h"

namespace stage {

namespace {
// Consumes its argument: the source surface is freed even when the conversion fails, so a caller
// may use only the returned pointer afterwards.
SDL_Surface* toArgb(SDL_Surface* s) {
  if (!s) return nullptr;
  if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  return c;
}
}  // namespace

Texture* Texture::createFromSurface(SDL_Surface* surface, const std::string& name) {
  surface = toArgb(surface);
  if (!surface) return nullptr;
  auto* t = new Texture();
  t->surface_ = surface;
  t->width_ = surface->w;
  t->height_ = surface->h;
  t->name_ = name;
  // The caller gets no reference of its own and must take one to keep the texture.
  t->autorelease();
  return t;
}

Texture* Texture::createSolid(int width, int height, Color4B color, const std::string& name) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, color.r, color.g, color.b, color.a));
  return createFromSurface(s, name);
}

Texture* Texture::createFromMemory(const void* data, size_t size, const std::string& name) {
  if (!data || size == 0) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
  if (!rw) return nullptr;
  // The 1 makes SDL_image close rw on failure as well as success. The pixels are decoded before
  // this returns, so get() can pass a local buffer.
  SDL_Surface* s = IMG_Load_RW(rw, 1);
  if (!s) return nullptr;
  return createFromSurface(s, name);
}

Texture::~Texture() {
  if (surface_) SDL_FreeSurface(surface_);
  // Renderers keep copies made from it (uploads, premultiplied and scaled pixels).
  if (rendererOwner) Renderer::textureGone(this);
}

void Texture::pixelsChanged() {
  ++version_;
  markSceneChanged();
}

TextureCache& TextureCache::instance() {
  static TextureCache* cache = new TextureCache();
  return *cache;
}

Texture* TextureCache::get(const std::string& name) {
  if (name.empty()) return nullptr;
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second.get();
  if (failed_.count(name)) return nullptr;
  std::string bytes;
  FileUtils& files = FileUtils::instance();
  if (!files.readFile(name, bytes)) {
    TLOGE("stage", "picture not found: %s", name.c_str());
    failed_[name] = true;
    return nullptr;
  }
  Texture* t = Texture::createFromMemory(bytes.data(), bytes.size(), name);
  if (!t) {
    TLOGE("stage", "picture cannot be read: %s (%s)", name.c_str(), IMG_GetError());
    failed_[name] = true;
    return nullptr;
  }
  textures_[name] = t;
  fromDisk_.insert(name);
  return t;
}

void TextureCache::add(const std::string& name, Texture* texture) {
  if (!texture) return;
  textures_[name] = texture;
  failed_.erase(name);
  // Were the old mark left here, releaseUnused() could drop the added picture as if it could be
  // read from disk again.
  fromDisk_.erase(name);
  markSceneChanged();
}

bool TextureCache::has(const std::string& name) const { return textures_.count(name) != 0; }

void TextureCache::remove(const std::string& name) {
  textures_.erase(name);
  failed_.erase(name);
  fromDisk_.erase(name);
}

void TextureCache::clear() {
  textures_.clear();
  failed_.clear();
  fromDisk_.clear();
}

size_t TextureCache::releaseUnused() {
  size_t released = 0;
  for (auto it = fromDisk_.begin(); it != fromDisk_.end();) {
    auto found = textures_.find(*it);
    // The map's own RefPtr accounts for one reference, so a count of 2 means someone else still
    // holds the texture.
    if (found != textures_.end() && found->second->referenceCount() > 1) {
      ++it;
      continue;
    }
    if (found != textures_.end()) {
      textures_.erase(found);
      ++released;
    }
    it = fromDisk_.erase(it);
  }
  return released;
}

}  // namespace stage
