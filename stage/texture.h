#pragma once
// Pictures in memory. A Texture owns the decoded pixels (32-bit ARGB) of one picture; the
// renderer uploads it on first use. The cache loads pictures by resource name through
// FileUtils' search list, once: a picture that is missing or damaged is logged once, naming the
// file, and get() keeps answering nullptr for it without touching the disk again. A picture the
// cache read from disk can be let go once nothing else holds it (a game that was left), and is
// read again the next time it is asked for; pictures registered with add() stay, having no file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "stage/geometry.h"
#include "stage/ref.h"

struct SDL_Surface;

namespace stage {

class Texture : public Ref {
 public:
  // Takes ownership of the surface (converted to ARGB8888 when it is in another format).
  static Texture* createFromSurface(SDL_Surface* surface, const std::string& name = "");
  // Solid colour, e.g. for placeholders and tests.
  static Texture* createSolid(int width, int height, Color4B color, const std::string& name = "");
  // Decodes a PNG or JPEG file from memory; nullptr when it is not a picture.
  static Texture* createFromMemory(const void* data, size_t size, const std::string& name = "");

  int width() const { return width_; }
  int height() const { return height_; }
  Size size() const { return Size(float(width_), float(height_)); }
  const std::string& name() const { return name_; }
  SDL_Surface* surface() const { return surface_; }
  // Bumped whenever the pixels change, so the renderer re-uploads.
  uint64_t version() const { return version_; }
  void pixelsChanged();

  // Set once a renderer keeps copies made from this texture, so its destruction tells them.
  void* rendererData = nullptr;
  void* rendererOwner = nullptr;

 protected:
  Texture() = default;
  ~Texture() override;

 private:
  SDL_Surface* surface_ = nullptr;
  int width_ = 0, height_ = 0;
  std::string name_;
  uint64_t version_ = 1;
};

class TextureCache {
 public:
  static TextureCache& instance();

  // The picture under its resource name (or absolute path); nullptr when it cannot be loaded.
  Texture* get(const std::string& name);
  // Registers a picture made at run time under a name (replaces one of that name).
  void add(const std::string& name, Texture* texture);
  bool has(const std::string& name) const;
  void remove(const std::string& name);
  // Forgets every picture, and which ones failed (a later get() tries the disk again).
  void clear();
  // Lets go of the pictures read from disk that only the cache still holds; returns how many.
  size_t releaseUnused();
  size_t size() const { return textures_.size(); }

 private:
  std::unordered_map<std::string, RefPtr<Texture>> textures_;
  std::unordered_set<std::string> fromDisk_;
  std::unordered_map<std::string, bool> failed_;
};

}  // namespace stage
