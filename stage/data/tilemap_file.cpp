/*
 * Reads an orthogonal XML tile map, with the tile set files it refers to, into a TileMapData and
 * answers lookups on it. parseTileMap is the common entry, also for loadTileMapFile; its Reader
 * takes the map's attributes first, then the tile sets, then the layers and object groups. Cell
 * data comes as tile elements, CSV or base64, the last optionally compressed, and ends as one
 * 32-bit value per cell, row by row. tileSetFor relies on the tile sets being sorted by firstGid,
 * which Reader does. On failure the first message is kept and the result is emptied.
 */
#include "stage/data/tilemap_file.h"

#include <tinyxml2.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "stage/data/file_utils.h"
#include "util/log.h"

namespace stage {

namespace {

using tinyxml2::XMLElement;

const char* kTag = "TileMap";
// Tested before an entry is added, so 256 tile sets are accepted and the next one fails the map.
constexpr int kMaxTileSets = 256;
// The map's direct children are at depth 0, so 16 groups inside one another are read and a 17th
// fails.
constexpr int kMaxGroupDepth = 16;

// Maps a base64 digit to its 6-bit value. Padding and blanks give -1 as well, so base64 deals with
// those before calling this.
int base64Value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Keeps the trailing slash, so a relative path can be appended directly: "maps/a.tmx" gives
// "maps/". A bare file name gives an empty string.
std::string dirOf(const std::string& file) {
  size_t slash = file.find_last_of('/');
  return slash == std::string::npos ? "" : file.substr(0, slash + 1);
}

// Reads one map. It keeps references to the file reader and the error string, so both must outlive
// it, and its cell count runs over all layers.
class Reader {
 public:
  Reader(std::string fileName, const TileMapFileReader& readFile, std::string& error)
      : file_(std::move(fileName)), readFile_(readFile), error_(error) {}

  bool map(std::string_view xml, TileMapData& out) {
    tinyxml2::XMLDocument doc;
    // The length is passed because a string_view need not end in a zero byte.
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
      return fail("not valid XML at line " + std::to_string(doc.ErrorLineNum()) + ": " +
                  doc.ErrorName());
    }
    XMLElement* root = doc.RootElement();
    if (!root || std::strcmp(root->Name(), "map") != 0) return fail("the root element must be <map>");
    // A missing orientation counts as orthogonal; any other value fails.
    const char* orientation = root->Attribute("orientation");
    out.orientation = orientation ? orientation : "orthogonal";
    if (out.orientation != "orthogonal") {
      return fail("orientation \"" + out.orientation + "\" is not supported (only orthogonal)");
    }
    if (const char* order = root->Attribute("renderorder")) out.renderOrder = order;
    if (root->IntAttribute("infinite", 0) != 0) return fail("infinite maps are not supported");
    if (!positive(root, "width", out.width, kTileMapMaxSide) ||
        !positive(root, "height", out.height, kTileMapMaxSide) ||
        !positive(root, "tilewidth", out.tileWidth, 65536) ||
        !positive(root, "tileheight", out.tileHeight, 65536)) {
      return false;
    }
    if (!properties(root, out.properties, "the map")) return false;

    // All tile sets are read before any layer, wherever they stand among the map's children.
    for (XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
      if (std::strcmp(e->Name(), "tileset") == 0) {
        if (out.tileSets.size() >= kMaxTileSets) return fail("too many tile sets");
        out.tileSets.emplace_back();
        if (!tileSet(e, out.tileSets.back())) return false;
      }
    }
    // tileSetFor stops at the first firstGid above the number it wants, so the order must be
    // ascending whatever the file says.
    std::stable_sort(out.tileSets.begin(), out.tileSets.end(),
                     [](const TileSetData& a, const TileSetData& b) { return a.firstGid < b.firstGid; });
    return layersIn(root, out, 0);
  }

 private:
  // An outer method may add its own message while unwinding; the inner, more exact one was set
  // first and stays.
  bool fail(const std::string& what) {
    if (error_.empty()) error_ = what;
    return false;
  }

  // A missing or unreadable attribute takes the default -1 and fails like a value out of range.
  // The 64-bit read lets an oversized number be judged before it is narrowed to int.
  bool positive(XMLElement* e, const char* attr, int& out, int max) {
    int64_t v = e->Int64Attribute(attr, -1);
    if (v <= 0 || v > max) {
      return fail(std::string("<") + e->Name() + "> needs " + attr + " from 1 to " +
                  std::to_string(max));
    }
    out = static_cast<int>(v);
    return true;
  }

  // Unlike positive, this lets a missing attribute pass as 0, which for tilecount and columns
  // means not given.
  bool nonNegative(XMLElement* e, const char* attr, int& out, int max) {
    int64_t v = e->Int64Attribute(attr, 0);
    if (v < 0 || v > max) {
      return fail(std::string("<") + e->Name() + "> " + attr + " must be from 0 to " +
                  std::to_string(max));
    }
    out = static_cast<int>(v);
    return true;
  }

  // Having no properties element is fine. A name that occurs twice keeps its last value.
  bool properties(XMLElement* owner, TileProperties& out, const std::string& what) {
    XMLElement* props = owner->FirstChildElement("properties");
    if (!props) return true;
    for (XMLElement* p = props->FirstChildElement("property"); p; p = p->NextSiblingElement("property")) {
      const char* name = p->Attribute("name");
      if (!name) return fail("a property of " + what + " has no name");
      const char* value = p->Attribute("value");
      if (!value) value = p->GetText();  // multi-line text properties keep their value inside
      // A property with neither a value attribute nor text is stored as an empty string, so it
      // still counts as present.
      out[name] = value ? value : "";
    }
    return true;
  }

  // firstgid comes from the map's own element even when the rest is in another file, since the
  // same file can start at different numbers in different maps.
  bool tileSet(XMLElement* e, TileSetData& ts) {
    int64_t first = e->Int64Attribute("firstgid", 0);
    if (first < 1 || first > int64_t(kTileGidMask)) return fail("a <tileset> needs firstgid from 1");
    ts.firstGid = static_cast<int>(first);
    if (const char* source = e->Attribute("source")) {
      // Relative to the map file: "maps/a.tmx" with "../sets/b.tsx" gives "sets/b.tsx".
      std::string path = joinTileMapPath(file_, source);
      std::string text;
      // An empty reader function is allowed; it makes external tile sets fail but maps without
      // them still load.
      if (!readFile_ || !readFile_(path, text)) {
        return fail("tile set file \"" + path + "\" not found or unreadable");
      }
      if (text.size() > kTileMapMaxBytes) return fail("tile set file \"" + path + "\" is too large");
      tinyxml2::XMLDocument doc;
      if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        return fail("tile set file \"" + path + "\" is not valid XML at line " +
                    std::to_string(doc.ErrorLineNum()));
      }
      XMLElement* root = doc.RootElement();
      if (!root || std::strcmp(root->Name(), "tileset") != 0) {
        return fail("tile set file \"" + path + "\" has no <tileset> root");
      }
      // Passing path makes the images relative to the tile set file, not the map. A source
      // attribute on this root isn't followed, so files can't chain or loop.
      return tileSetBody(root, ts, path);
    }
    return tileSetBody(e, ts, file_);
  }

  // Shared by inline and external tile sets; baseFile is the file that holds the element and
  // anchors its image paths.
  bool tileSetBody(XMLElement* e, TileSetData& ts, const std::string& baseFile) {
    if (const char* name = e->Attribute("name")) ts.name = name;
    std::string what = "tile set \"" + ts.name + "\"";
    if (!positive(e, "tilewidth", ts.tileWidth, 65536) ||
        !positive(e, "tileheight", ts.tileHeight, 65536) ||
        !nonNegative(e, "spacing", ts.spacing, 65536) || !nonNegative(e, "margin", ts.margin, 65536) ||
        !nonNegative(e, "tilecount", ts.tileCount, int(kTileGidMask)) ||
        !nonNegative(e, "columns", ts.columns, 1 << 20)) {
      return false;
    }
    if (XMLElement* off = e->FirstChildElement("tileoffset")) {
      ts.tileOffsetX = off->FloatAttribute("x", 0);
      ts.tileOffsetY = off->FloatAttribute("y", 0);
    }
    if (XMLElement* img = e->FirstChildElement("image")) {
      const char* source = img->Attribute("source");
      if (!source || !*source) return fail(what + ": <image> has no source");
      ts.imageSource = source;
      ts.image = joinTileMapPath(baseFile, source);
      if (!nonNegative(img, "width", ts.imageWidth, 1 << 20) ||
          !nonNegative(img, "height", ts.imageHeight, 1 << 20)) {
        return false;
      }
      // Derives the column count when the file omits it. With width 136, margin 1, spacing 2 and
      // tiles 32 wide, (136 - 2 + 2) / 34 gives 4. Adding one spacing makes up for the last tile
      // having none after it, and max guards against margins wider than the image.
      if (ts.columns == 0 && ts.imageWidth > 0) {
        ts.columns = std::max(0, (ts.imageWidth - 2 * ts.margin + ts.spacing) / (ts.tileWidth + ts.spacing));
      }
    }
    if (!properties(e, ts.properties, what)) return false;
    for (XMLElement* t = e->FirstChildElement("tile"); t; t = t->NextSiblingElement("tile")) {
      int64_t id = t->Int64Attribute("id", -1);
      if (id < 0 || id > int64_t(kTileGidMask)) return fail(what + ": a <tile> needs an id from 0");
      TileProperties props;
      if (!properties(t, props, what + " tile " + std::to_string(id))) return false;
      // Tiles without properties get no entry, so tileProperties returns null for them.
      if (!props.empty()) ts.tileProperties[static_cast<int>(id)] = std::move(props);
      if (XMLElement* img = t->FirstChildElement("image")) {
        if (const char* source = img->Attribute("source")) {
          ts.tileImages[static_cast<int>(id)] = joinTileMapPath(baseFile, source);
        }
      }
    }
    return true;
  }

  // Goes through the children in document order, so out.layers keeps the file's order. Elements
  // with other names are skipped.
  bool layersIn(XMLElement* parent, TileMapData& out, int depth) {
    if (depth > kMaxGroupDepth) return fail("layer groups nested too deep");
    for (XMLElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
      const char* n = e->Name();
      if (std::strcmp(n, "layer") == 0) {
        out.layers.emplace_back();
        if (!layer(e, out.layers.back())) return false;
      } else if (std::strcmp(n, "objectgroup") == 0) {
        out.objectGroups.emplace_back();
        if (!objectGroup(e, out.objectGroups.back())) return false;
      } else if (std::strcmp(n, "group") == 0) {
        // Layers inside a group go into the same flat lists as the rest; the group itself leaves
        // no entry.
        if (!layersIn(e, out, depth + 1)) return false;
      }
    }
    return true;
  }

  // Checks size and limits first, then picks the decoder from the encoding attribute. Each decoder
  // fills l.cells or fails.
  bool layer(XMLElement* e, TileLayerData& l) {
    if (const char* name = e->Attribute("name")) l.name = name;
    std::string what = "layer \"" + l.name + "\"";
    if (!positive(e, "width", l.width, kTileMapMaxSide) ||
        !positive(e, "height", l.height, kTileMapMaxSide)) {
      return fail(what + ": bad size");
    }
    // Added to the running total before any cell is allocated, so many large layers can't get past
    // the limit together.
    size_t cells = size_t(l.width) * size_t(l.height);
    cellsSoFar_ += cells;
    if (cellsSoFar_ > kTileMapMaxCells) {
      return fail("more than " + std::to_string(kTileMapMaxCells) + " cells over all layers");
    }
    l.visible = e->IntAttribute("visible", 1) != 0;
    l.opacity = std::clamp(e->FloatAttribute("opacity", 1.f), 0.f, 1.f);
    // clamp passes NaN through, so it is caught here and the layer becomes fully opaque.
    if (!std::isfinite(l.opacity)) l.opacity = 1;
    l.offsetX = e->FloatAttribute("offsetx", 0);
    l.offsetY = e->FloatAttribute("offsety", 0);
    if (!properties(e, l.properties, what)) return false;
    XMLElement* data = e->FirstChildElement("data");
    if (!data) return fail(what + ": no <data>");
    if (data->FirstChildElement("chunk")) return fail(what + ": chunked (infinite) data is not supported");
    const char* encoding = data->Attribute("encoding");
    const char* compression = data->Attribute("compression");
    const char* text = data->GetText();
    // An empty data element has no text and gives an empty view; the CSV and base64 branches then
    // fail on the count.
    std::string_view body = text ? std::string_view(text) : std::string_view();
    if (!encoding) {
      if (compression) return fail(what + ": compression without an encoding");
      return tileElements(data, l, cells, what);
    }
    if (std::strcmp(encoding, "csv") == 0) {
      if (compression) return fail(what + ": CSV data cannot be compressed");
      return csv(body, l, cells, what);
    }
    if (std::strcmp(encoding, "base64") == 0) {
      std::string bytes;
      if (!base64(body, bytes, what)) return false;
      // Four bytes per cell: a layer of 100 by 50 must give exactly 20000 bytes.
      const size_t expected = cells * 4;
      if (!compression) {
        if (bytes.size() != expected) {
          return fail(what + ": data holds " + std::to_string(bytes.size()) + " bytes, " +
                      std::to_string(expected) + " expected");
        }
      } else if (std::strcmp(compression, "zlib") == 0 || std::strcmp(compression, "gzip") == 0) {
        std::string raw;
        if (!inflateExactly(bytes, expected, raw, what)) return false;
        bytes.swap(raw);
      } else {
        return fail(what + ": compression \"" + compression + "\" is not supported");
      }
      // The length was checked in both branches above, so the loop can't read past the end of
      // bytes.
      l.cells.resize(cells);
      for (size_t i = 0; i < cells; ++i) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data()) + i * 4;
        // Puts the bytes together low one first, whatever the machine's byte order: 05 00 00 80
        // becomes 0x80000005. Reading them as unsigned keeps a high byte from being sign-extended.
        l.cells[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
      }
      return true;
    }
    return fail(what + ": encoding \"" + encoding + "\" is not supported");
  }

  // Starts with all cells at 0, so cells without a tile element and tiles without a gid stay
  // empty. More elements than cells fail.
  bool tileElements(XMLElement* data, TileLayerData& l, size_t cells, const std::string& what) {
    l.cells.assign(cells, 0);
    size_t i = 0;
    for (XMLElement* t = data->FirstChildElement("tile"); t; t = t->NextSiblingElement("tile")) {
      if (i >= cells) return fail(what + ": more tiles than the layer holds");
      l.cells[i++] = t->UnsignedAttribute("gid", 0);
    }
    return true;
  }

  // Reads unsigned numbers separated by commas, with blanks allowed around them. A comma after the
  // last number is accepted, while two commas in a row fail, because no digit follows the first.
  bool csv(std::string_view s, TileLayerData& l, size_t cells, const std::string& what) {
    l.cells.clear();
    l.cells.reserve(cells);
    size_t i = 0;
    while (true) {
      while (i < s.size() && isSpace(s[i])) ++i;
      if (i >= s.size()) break;
      uint64_t v = 0;
      size_t start = i;
      while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        v = v * 10 + uint64_t(s[i] - '0');
        // Tested after each digit, so v stays far below the 64-bit limit however long the number
        // is.
        if (v > 0xFFFFFFFFull) return fail(what + ": a tile id is out of range");
        ++i;
      }
      if (i == start) return fail(what + ": CSV data holds something that is not a tile id");
      // Stops at the first surplus tile instead of storing them all and counting afterwards.
      if (l.cells.size() >= cells) return fail(what + ": more tiles than the layer holds");
      l.cells.push_back(static_cast<uint32_t>(v));
      while (i < s.size() && isSpace(s[i])) ++i;
      if (i < s.size()) {
        if (s[i] != ',') return fail(what + ": CSV data holds something that is not a tile id");
        ++i;
      }
    }
    if (l.cells.size() != cells) {
      return fail(what + ": CSV data holds " + std::to_string(l.cells.size()) + " tiles, " +
                  std::to_string(cells) + " expected");
    }
    return true;
  }

  // Collects 6 bits per character and emits a byte once 8 are there. Values 19 and 22 make 12
  // bits, 1238; shifting out the 4 spare bits gives 77, and those 4 wait for the next character.
  bool base64(std::string_view s, std::string& out, const std::string& what) {
    out.clear();
    out.reserve(s.size() / 4 * 3);
    uint32_t acc = 0;
    int bits = 0;
    bool ended = false;
    for (char c : s) {
      if (isSpace(c)) continue;
      if (c == '=') {
        ended = true;
        continue;
      }
      int v = base64Value(static_cast<unsigned char>(c));
      // Padding may stand only at the end, so a digit after it is as wrong as a foreign character.
      if (v < 0 || ended) return fail(what + ": damaged base64 data");
      // Old bits run off the top of acc, which is harmless: fewer than 8 are pending before each
      // step, so at most the low 14 matter.
      acc = (acc << 6) | uint32_t(v);
      bits += 6;
      if (bits >= 8) {
        bits -= 8;
        out.push_back(static_cast<char>((acc >> bits) & 0xFF));
      }
    }
    // Bits left over here are dropped. A wrong total length is noticed by the caller, which knows
    // how many bytes the layer needs.
    return true;
  }

  // The layer's size fixes how much the data may unpack to; anything more is damage, so a small
  // hostile stream can never make a large allocation.
  bool inflateExactly(const std::string& in, size_t expected, std::string& out, const std::string& what) {
    out.assign(expected, '\0');
    z_stream z{};
    // 15 is the largest window, and adding 32 makes zlib detect from the header whether the data
    // is zlib or gzip, so both names share this path.
    if (inflateInit2(&z, 15 + 32) != Z_OK) return fail(what + ": cannot start decompression");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(expected);
    // Z_FINISH asks for everything in one call, which works because the output buffer already has
    // its full size.
    int rc = inflate(&z, Z_FINISH);
    size_t produced = expected - z.avail_out;
    bool more = false;
    // A full output buffer with input left over means the layer is too small for the data. With no
    // input left the stream was cut short, which is reported as damage below.
    if (rc == Z_BUF_ERROR && z.avail_out == 0 && z.avail_in > 0) more = true;
    if (rc == Z_OK && z.avail_out == 0) more = true;
    // Called before any of the checks can return, so zlib's state is freed on each path.
    inflateEnd(&z);
    if (more) return fail(what + ": data unpacks to more than the layer holds");
    if (rc != Z_STREAM_END) return fail(what + ": damaged compressed data");
    // A stream can end properly and still be too short; the rest of out would then be zeros that
    // were never in the file.
    if (produced != expected) {
      return fail(what + ": data unpacks to " + std::to_string(produced) + " bytes, " +
                  std::to_string(expected) + " expected");
    }
    return true;
  }

  // Objects keep the file's order, and their positions and sizes are stored as written, without
  // conversion.
  bool objectGroup(XMLElement* e, MapObjectGroup& g) {
    if (const char* name = e->Attribute("name")) g.name = name;
    std::string what = "object group \"" + g.name + "\"";
    g.visible = e->IntAttribute("visible", 1) != 0;
    g.opacity = e->FloatAttribute("opacity", 1);
    if (!properties(e, g.properties, what)) return false;
    for (XMLElement* o = e->FirstChildElement("object"); o; o = o->NextSiblingElement("object")) {
      MapObject obj;
      obj.id = o->IntAttribute("id", 0);
      if (const char* n = o->Attribute("name")) obj.name = n;
      // The class attribute is used only when type is absent.
      if (const char* t = o->Attribute("type")) obj.type = t;
      else if (const char* c = o->Attribute("class")) obj.type = c;
      obj.x = o->FloatAttribute("x", 0);
      obj.y = o->FloatAttribute("y", 0);
      obj.width = o->FloatAttribute("width", 0);
      obj.height = o->FloatAttribute("height", 0);
      obj.rotation = o->FloatAttribute("rotation", 0);
      // Kept whole, so it may hold bits outside kTileGidMask. The tile lookups mask those off
      // themselves.
      obj.gid = o->UnsignedAttribute("gid", 0);
      obj.visible = o->IntAttribute("visible", 1) != 0;
      obj.ellipse = o->FirstChildElement("ellipse") != nullptr;
      obj.point = o->FirstChildElement("point") != nullptr;
      XMLElement* poly = o->FirstChildElement("polygon");
      // Set before the polyline fallback, so only a polygon is closed. Both share the points list.
      obj.closed = poly != nullptr;
      if (!poly) poly = o->FirstChildElement("polyline");
      if (poly) {
        const char* pts = poly->Attribute("points");
        // A shape without a points attribute is accepted and has an empty list; only malformed
        // text fails.
        if (pts && !points(pts, obj.points)) return fail(what + ": damaged polygon points");
      }
      if (!properties(o, obj.properties, what)) return false;
      g.objects.push_back(std::move(obj));
    }
    return true;
  }

  // Reads "x,y" pairs separated by blanks: "0,0 32,0 32,16" gives three points. The comma must
  // follow x directly.
  static bool points(const char* s, std::vector<std::pair<float, float>>& out) {
    while (*s) {
      while (isSpace(*s)) ++s;
      if (!*s) break;
      char* end = nullptr;
      float x = std::strtof(s, &end);
      if (end == s || *end != ',') return false;
      s = end + 1;
      float y = std::strtof(s, &end);
      // Also catches pairs joined by commas: in "1,2,3,4" the second pair would start with a
      // comma, which isn't a number.
      if (end == s) return false;
      s = end;
      out.emplace_back(x, y);
    }
    return true;
  }

  std::string file_;
  // A reference, not a copy: the function given to parseTileMap must live until map returns.
  const TileMapFileReader& readFile_;
  std::string& error_;
  // Cells of all layers so far, including those inside groups.
  size_t cellsSoFar_ = 0;
};

}  // namespace

// Finds a tile's pixels in the tile set's single image. With 4 columns, 32-pixel tiles, margin 1
// and spacing 2, tile 5 is in column 1, row 1, so x and y are both 35. It returns false and leaves
// the outputs alone when there is no such rectangle.
bool TileSetData::tileRect(int localId, int& x, int& y, int& w, int& h) const {
  if (localId < 0 || columns <= 0 || tileWidth <= 0 || tileHeight <= 0) return false;
  // A tileCount of 0 means the file gave none, so only the image size limits the number.
  if (tileCount > 0 && localId >= tileCount) return false;
  // In 64 bits: a tile number from the file may lie far past the strip.
  const int64_t col = localId % columns, row = localId / columns;
  const int64_t left = margin + col * (int64_t(tileWidth) + spacing);
  const int64_t top = margin + row * (int64_t(tileHeight) + spacing);
  // Without a known image size the bound is INT32_MAX, which still keeps the narrowing to int
  // below exact.
  if (left + tileWidth > (imageWidth > 0 ? imageWidth : INT32_MAX)) return false;
  if (top + tileHeight > (imageHeight > 0 ? imageHeight : INT32_MAX)) return false;
  x = int(left);
  y = int(top);
  w = tileWidth;
  h = tileHeight;
  return true;
}

// Positions outside the layer read as 0, an empty cell, so callers can probe neighbours at the
// edges. With width 10, column 3 of row 2 is index 23. The second test covers a layer whose cells
// were not filled.
uint32_t TileLayerData::rawAt(int column, int row) const {
  if (column < 0 || row < 0 || column >= width || row >= height) return 0;
  size_t i = size_t(row) * size_t(width) + size_t(column);
  return i < cells.size() ? cells[i] : 0;
}

// Drops the bits outside kTileGidMask, leaving the plain tile number; rawAt keeps them.
uint32_t TileLayerData::gidAt(int column, int row) const { return rawAt(column, row) & kTileGidMask; }

// Names may repeat; the first layer in file order wins. The pointer is valid until layers changes.
const TileLayerData* TileMapData::layer(const std::string& name) const {
  for (const TileLayerData& l : layers) {
    if (l.name == name) return &l;
  }
  return nullptr;
}

const MapObjectGroup* TileMapData::objectGroup(const std::string& name) const {
  for (const MapObjectGroup& g : objectGroups) {
    if (g.name == name) return &g;
  }
  return nullptr;
}

// Takes the last tile set that starts at or below the number. With sets starting at 1 and 101,
// number 150 belongs to the second and is its local tile 49. Zero is an empty cell and has no tile
// set.
const TileSetData* TileMapData::tileSetFor(uint32_t gid) const {
  gid &= kTileGidMask;
  if (gid == 0) return nullptr;
  const TileSetData* found = nullptr;
  for (const TileSetData& ts : tileSets) {
    if (uint32_t(ts.firstGid) <= gid) found = &ts;
    else break;
  }
  // The number may fall in a gap after the set's last tile. Without a tileCount this can't be
  // known, and the set is returned.
  if (found && found->tileCount > 0 && gid - uint32_t(found->firstGid) >= uint32_t(found->tileCount)) {
    return nullptr;
  }
  return found;
}

// Properties are stored under the local number, counted from firstGid, so the mask and the
// subtraction must match those in tileSetFor.
const TileProperties* TileMapData::tileProperties(uint32_t gid) const {
  const TileSetData* ts = tileSetFor(gid);
  if (!ts) return nullptr;
  auto it = ts->tileProperties.find(int((gid & kTileGidMask) - uint32_t(ts->firstGid)));
  return it == ts->tileProperties.end() ? nullptr : &it->second;
}

// The default covers a cell without a tile, a tile without properties and a missing name alike.
std::string TileMapData::tileProperty(uint32_t gid, const std::string& name, const std::string& def) const {
  const TileProperties* props = tileProperties(gid);
  if (!props) return def;
  auto it = props->find(name);
  return it == props->end() ? def : it->second;
}

int TileMapData::tilePropertyInt(uint32_t gid, const std::string& name, int def) const {
  const TileProperties* props = tileProperties(gid);
  return props ? propertyInt(*props, name, def) : def;
}

// The whole value must be a decimal number, so "12px" and "12.5" give the default instead of 12.
int propertyInt(const TileProperties& props, const std::string& name, int def) {
  auto it = props.find(name);
  if (it == props.end()) return def;
  const char* s = it->second.c_str();
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(s, &end, 10);
  // errno catches what doesn't fit a long; the explicit bounds matter where long has 64 bits and
  // would accept 3000000000.
  if (end == s || errno != 0 || v < INT32_MIN || v > INT32_MAX) return def;
  while (isSpace(*end)) ++end;
  return *end ? def : static_cast<int>(v);
}

// Text that doesn't start with a number gives the default, as do infinity and NaN, so callers
// don't have to test for those.
float propertyFloat(const TileProperties& props, const std::string& name, float def) {
  auto it = props.find(name);
  if (it == props.end()) return def;
  const char* s = it->second.c_str();
  char* end = nullptr;
  float v = std::strtof(s, &end);
  return end == s || !std::isfinite(v) ? def : v;
}

// Accepts just these four spellings, in lower case; "True" gives the default.
bool propertyBool(const TileProperties& props, const std::string& name, bool def) {
  auto it = props.find(name);
  if (it == props.end()) return def;
  if (it->second == "true" || it->second == "1") return true;
  if (it->second == "false" || it->second == "0") return false;
  return def;
}

// Resolves a path against the directory of baseFile and tidies it by text alone, without looking
// at the disk. "maps/a/m.tmx" with "../img/./t.png" becomes "maps/img/t.png". A path starting with
// a slash ignores baseFile.
std::string joinTileMapPath(const std::string& baseFile, const std::string& relative) {
  std::string joined = (!relative.empty() && relative[0] == '/') ? relative : dirOf(baseFile) + relative;
  bool absolute = !joined.empty() && joined[0] == '/';
  std::vector<std::string> parts;
  size_t i = 0;
  // Runs once more when i equals the size, so an empty path or a trailing slash ends in an empty
  // part, which is skipped.
  while (i <= joined.size()) {
    size_t slash = joined.find('/', i);
    if (slash == std::string::npos) slash = joined.size();
    std::string part = joined.substr(i, slash - i);
    if (part == "..") {
      // Takes back the directory before it. At the front of a relative path the ".." is kept,
      // since the parent isn't known; in an absolute one it is dropped, as nothing lies above the
      // root.
      if (!parts.empty() && parts.back() != "..") parts.pop_back();
      else if (!absolute) parts.push_back(part);
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = slash + 1;
  }
  std::string out = absolute ? "/" : "";
  for (size_t k = 0; k < parts.size(); ++k) {
    if (k) out += '/';
    out += parts[k];
  }
  return out;
}

// The size limit comes before parsing, so an oversized text costs nothing more. errorOut is
// written only on failure.
bool parseTileMap(std::string_view xml, const std::string& fileName, TileMapData& out,
                  const TileMapFileReader& readFile, std::string* errorOut) {
  out = TileMapData();
  std::string error;
  bool ok = false;
  if (xml.size() > kTileMapMaxBytes) {
    error = "larger than " + std::to_string(kTileMapMaxBytes) + " bytes";
  } else {
    Reader reader(fileName, readFile, error);
    ok = reader.map(xml, out);
  }
  if (!ok) {
    // Layers and tile sets read before the failure are thrown away, so out never holds half a map.
    out = TileMapData();
    TLOGE(kTag, "tile map \"%s\": %s", fileName.c_str(), error.c_str());
    if (errorOut) *errorOut = error;
  }
  return ok;
}

bool loadTileMapFile(const std::string& name, TileMapData& out, std::string* errorOut) {
  out = TileMapData();
  std::string text;
  if (!FileUtils::instance().readFile(name, text)) {
    TLOGE(kTag, "tile map \"%s\": not found or unreadable", name.c_str());
    if (errorOut) *errorOut = "not found or unreadable";
    return false;
  }
  // Lets external tile sets be found the same way as the map itself, through FileUtils.
  TileMapFileReader reader = [](const std::string& path, std::string& data) {
    return FileUtils::instance().readFile(path, data);
  };
  return parseTileMap(text, name, out, reader, errorOut);
}

}  // namespace stage
