/*
 * Replaces a folder with the contents of a zip archive, or leaves it alone when a step fails. Both
 * public unpack calls open a minizip handle, over memory or a file, and give it to unpackOpened,
 * which closes it. The archive is walked twice: the first walk checks and records the entries, the
 * second writes them into a temporary sibling folder, paired with the records by position. Kept
 * files are then copied over, the folders trade places, and whatever remains under the temporary
 * name is deleted.
 */
#include "framework/updates/pack_unzip.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/settings.h"
#include "stage/data/atomic_file.h"
#include "util/log.h"

namespace fs = std::filesystem;

namespace ns_common {
namespace {
constexpr const char* kTag = "update_levels";
// Longest entry name taken; longer ones refuse the pack (level files have short names).
constexpr unsigned kMaxNameLength = 512;
constexpr unsigned kHostUnix = 3;

// Returns false so that callers can report and give up in one expression, as a return value or as
// the new value of ok.
bool fail(std::string* why, const std::string& text) {
  if (why) *why = text;
  TLOGW(kTag, "pack refused: %s", text.c_str());
  return false;
}

// minizip reads through these over a buffer in memory.
struct MemoryStream {
  // Borrowed from the caller of UnpackArchive, never freed here.
  const char* data = nullptr;
  uint64_t size = 0;
  // Never above size: memRead subtracts the two as unsigned numbers, and memSeek refuses positions
  // past the end.
  uint64_t pos = 0;
};

// The opaque pointer is the MemoryStream itself and doubles as the stream handle, so the file name
// is ignored.
voidpf ZCALLBACK memOpen(voidpf opaque, const void*, int mode) {
  if (mode & ZLIB_FILEFUNC_MODE_WRITE) return nullptr;
  return opaque;
}
uLong ZCALLBACK memRead(voidpf, voidpf stream, void* buf, uLong size) {
  auto* s = static_cast<MemoryStream*>(stream);
  // A read past the end is cut short: with 10 bytes left and 64 asked for, 10 are copied and 10
  // returned.
  const uint64_t n = std::min<uint64_t>(size, s->size - s->pos);
  if (n) std::memcpy(buf, s->data + s->pos, size_t(n));
  s->pos += n;
  return uLong(n);
}
uLong ZCALLBACK memWrite(voidpf, voidpf, const void*, uLong) { return 0; }
ZPOS64_T ZCALLBACK memTell(voidpf, voidpf stream) { return static_cast<MemoryStream*>(stream)->pos; }
long ZCALLBACK memSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* s = static_cast<MemoryStream*>(stream);
  uint64_t base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = s->pos; break;
    case ZLIB_FILEFUNC_SEEK_END: base = s->size; break;
    default: return -1;
  }
  // Compared by subtraction so that a huge offset cannot wrap around. With size 100, base 90 and
  // offset 20, 90 > 80 refuses the seek; landing exactly on the end is allowed.
  if (offset > s->size || base > s->size - offset) return -1;
  s->pos = base + offset;
  return 0;
}
int ZCALLBACK memClose(voidpf, voidpf) { return 0; }
int ZCALLBACK memError(voidpf, voidpf) { return 0; }

struct EntryInfo {
  std::string name;
  bool folder = false;
  uint64_t size = 0;
};

bool isLinkOrSpecial(const unz_file_info64& info) {
  // The high byte tells which system made the entry, and the upper 16 bits of the attributes hold
  // a Unix mode only for that host. Entries of other hosts pass here, and writeEntry stores their
  // data as plain files.
  if ((info.version >> 8) != kHostUnix) return false;
  const unsigned type = (info.external_fa >> 16) & S_IFMT;
  // Type 0 means that no file type was recorded. A mode of 0xA1FF masks to 0xA000, a symbolic
  // link, and is refused.
  return type != 0 && type != S_IFREG && type != S_IFDIR;
}

// Walks the central directory once and checks every entry; nothing is written.
bool checkEntries(unzFile zip, const PackLimits& limits, std::vector<EntryInfo>& entries, std::string* why) {
  unz_global_info64 global{};
  if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) return fail(why, "no archive directory");
  if (global.number_entry > limits.maxEntries) return fail(why, "too many entries");
  uint64_t total = 0;
  int rc = unzGoToFirstFile(zip);
  for (; rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
    unz_file_info64 info{};
    // One byte more than the longest name, and zeroed, so a name of 512 characters still ends with
    // a NUL.
    char name[kMaxNameLength + 1] = {};
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
      return fail(why, "damaged entry");
    if (info.size_filename > kMaxNameLength) return fail(why, "entry name too long");
    EntryInfo e;
    // strnlen stops at the first NUL, so a three-byte name with a NUL in the middle measures 1,
    // and the comparison with the declared length refuses it.
    e.name.assign(name, strnlen(name, sizeof name));
    if (e.name.size() != info.size_filename || !IsSafeEntryName(e.name))
      return fail(why, "entry name leaves the folder: " + e.name);
    if (isLinkOrSpecial(info)) return fail(why, "entry is a link or special file: " + e.name);
    // Bit 0 of the flags marks encryption, and the entries are opened without a password.
    if (info.flag & 1) return fail(why, "encrypted entry: " + e.name);
    if (info.compression_method != 0 && info.compression_method != Z_DEFLATED)
      return fail(why, "unknown compression: " + e.name);
    e.folder = e.name.back() == '/';
    e.size = info.uncompressed_size;
    // The entry alone is compared first, so an enormous declared size is refused before it could
    // wrap the sum. With a cap of 64 MiB and 60 MiB counted, an entry of 5 MiB is refused.
    if (e.size > limits.maxTotalBytes || total + e.size > limits.maxTotalBytes)
      return fail(why, "pack larger than the cap");
    total += e.size;
    // Whole-number division: 2 MiB from 20 KiB gives 102 and is refused under the default ratio of
    // 100. A declared compressed size of 0 is taken as 1 to avoid dividing by zero.
    if (e.size > limits.ratioFloorBytes && e.size / std::max<uint64_t>(info.compressed_size, 1) >= limits.maxRatio)
      return fail(why, "entry inflates too far: " + e.name);
    entries.push_back(std::move(e));
    if (entries.size() > limits.maxEntries) return fail(why, "too many entries");
  }
  // A walk that stopped for another reason than the end of the list has not seen every entry.
  if (rc != UNZ_END_OF_LIST_OF_FILE) return fail(why, "damaged archive directory");
  return true;
}

// The archive must be positioned on the entry that e describes; writeEntries keeps the two in
// step.
bool writeEntry(unzFile zip, const EntryInfo& e, const fs::path& path, std::string* why) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec) return fail(why, "cannot make the folder of " + e.name);
  if (unzOpenCurrentFile(zip) != UNZ_OK) return fail(why, "cannot read " + e.name);
  // O_NOFOLLOW: the fresh folder holds no links, and a file never opens through one anyway.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    unzCloseCurrentFile(zip);
    return fail(why, "cannot write " + e.name);
  }
  std::vector<char> buffer(64 * 1024);
  uint64_t written = 0;
  bool ok = true;
  for (;;) {
    const int n = unzReadCurrentFile(zip, buffer.data(), unsigned(buffer.size()));
    if (n < 0) {
      ok = fail(why, "damaged data in " + e.name);
      break;
    }
    if (n == 0) break;
    written += unsigned(n);
    // Tested before the bytes are written, so the files together never exceed the declared total
    // that checkEntries held under the cap.
    if (written > e.size) {
      ok = fail(why, "more data than declared in " + e.name);
      break;
    }
    // write may take fewer bytes than offered; the rest is offered again from off.
    for (int off = 0; off < n;) {
      const ssize_t w = ::write(fd, buffer.data() + off, size_t(n - off));
      if (w <= 0) {
        ok = fail(why, "cannot write " + e.name);
        break;
      }
      off += int(w);
    }
    // The break on a failed write leaves only the inner loop.
    if (!ok) break;
  }
  // On the disk before the folder is swapped in, so a power loss never leaves empty level files.
  if (ok && ::fsync(fd) != 0) ok = fail(why, "cannot write " + e.name);
  // The descriptor is closed on failure too, but a close error is reported only when no earlier
  // reason was given.
  if (::close(fd) != 0 && ok) ok = fail(why, "cannot write " + e.name);
  if (ok && !stage::syncFolderOf(path.string())) ok = fail(why, "cannot write " + e.name);
  // minizip reports a checksum mismatch at this close, and only after all the declared data was
  // read. A short entry therefore needs the size comparison below.
  const int closed = unzCloseCurrentFile(zip);
  if (ok && closed != UNZ_OK) ok = fail(why, "checksum mismatch in " + e.name);
  if (ok && written != e.size) ok = fail(why, "less data than declared in " + e.name);
  return ok;
}

// Relies on both walks visiting the entries in the same order, so entries[i] describes the current
// one.
bool writeEntries(unzFile zip, const std::vector<EntryInfo>& entries, const fs::path& fresh, std::string* why) {
  size_t i = 0;
  for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK && i < entries.size(); rc = unzGoToNextFile(zip), ++i) {
    const EntryInfo& e = entries[i];
    // Appending an absolute path would replace fresh altogether; IsSafeEntryName has already
    // refused names with a leading slash.
    const fs::path path = fresh / e.name;
    if (e.folder) {
      std::error_code ec;
      fs::create_directories(path, ec);
      if (ec) return fail(why, "cannot make the folder " + e.name);
    } else if (!writeEntry(zip, e, path, why)) {
      return false;
    }
  }
  // The loop also ends when minizip cannot step to the next entry, which leaves i short of the
  // count.
  if (i != entries.size()) return fail(why, "archive ended early");
  return true;
}

// With its final slash "w/hex_update/" has an empty file name and is its own parent path; without
// it the name is "hex_update" and the parent "w".
fs::path withoutSlash(const std::string& folder) {
  std::string s = folder;
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return fs::path(s);
}

// Puts fresh where target is, in one step when the file system allows it; fresh then holds the
// old folder, which the caller removes.
bool swapIn(const fs::path& fresh, const fs::path& target, std::string* why) {
  std::error_code ec;
  // symlink_status does not follow links, so even a dangling link counts as present. With no
  // target a plain rename is enough, and fresh no longer exists afterwards.
  if (!fs::exists(fs::symlink_status(target, ec))) {
    if (::rename(fresh.c_str(), target.c_str()) == 0) return true;
    return fail(why, "cannot put the pack in place");
  }
#ifdef RENAME_EXCHANGE
  // A file system or kernel without exchange support makes this fail, and the renames below take
  // over.
  if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) return true;
#endif
  // Without an atomic exchange: move the old folder aside, the new one in, and back on failure.
  fs::path aside = fresh;
  aside += ".old";
  if (::rename(target.c_str(), aside.c_str()) != 0) return fail(why, "cannot move the installed pack aside");
  if (::rename(fresh.c_str(), target.c_str()) != 0) {
    ::rename(aside.c_str(), target.c_str());
    return fail(why, "cannot put the pack in place");
  }
  ::rename(aside.c_str(), fresh.c_str());
  return true;
}

// Must run after the entries are written and before the swap: a file the pack brought itself wins,
// and target still holds the old files.
void keepFiles(const fs::path& target, const fs::path& fresh, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (!IsSafeEntryName(name) || name.find('/') != std::string::npos) continue;
    std::error_code ec;
    const fs::path from = target / name;
    const fs::path to = fresh / name;
    if (fs::is_regular_file(fs::symlink_status(from, ec)) && !fs::exists(fs::symlink_status(to, ec)))
      fs::copy_file(from, to, ec);
  }
}

// Fresh folders of an unpacking that never ended (the app was stopped half-way); one target is
// only ever unpacked by one thread at a time.
void removeStaleFreshFolders(const fs::path& parent, const std::string& prefix) {
  std::error_code ec;
  // Collected first and deleted afterwards, because removing entries during the iteration would
  // make what the iterator still returns unspecified.
  std::vector<fs::path> stale;
  for (auto it = fs::directory_iterator(parent, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->path().filename().string().rfind(prefix, 0) == 0) stale.push_back(it->path());
  for (const fs::path& p : stale) fs::remove_all(p, ec);
}

// Takes over the handle: each path past the null check closes it.
bool unpackOpened(unzFile zip, const std::string& folder, const UnpackOptions& options, std::string* why) {
  if (zip == nullptr) return fail(why, "not a zip archive");
  std::vector<EntryInfo> entries;
  // Done before any folder is made, so a pack refused here leaves the disk untouched.
  if (!checkEntries(zip, options.limits, entries, why)) {
    unzClose(zip);
    return false;
  }
  const fs::path target = withoutSlash(folder);
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  // For "hex_update" the prefix is ".hex_update.new-", so clearing leftovers of one update name
  // does not touch another's. The fresh folder lies beside the target because rename cannot cross
  // file systems.
  const std::string freshPrefix = "." + target.filename().string() + ".new-";
  removeStaleFreshFolders(target.parent_path(), freshPrefix);
  std::string pattern = (target.parent_path() / (freshPrefix + "XXXXXX")).string();
  // mkdtemp replaces the six X in place, so pattern holds the real folder name afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) {
    unzClose(zip);
    return fail(why, "cannot make a fresh folder");
  }
  const fs::path fresh(pattern);
  bool ok = writeEntries(zip, entries, fresh, why);
  unzClose(zip);
  if (ok) {
    keepFiles(target, fresh, options.keepFromOld);
    ok = swapIn(fresh, target, why);
    // The swap itself survives a power loss.
    if (ok) stage::syncFolderOf(target.string());
  }
  // Removes the half-written folder after a failure or the old pack after an exchange. An error
  // here does not change the result; the next unpacking clears what is left.
  fs::remove_all(fresh, ec);
  return ok;
}
}  // namespace

PackLimits PackLimitsFromSettings() {
  PackLimits limits;
  limits.maxTotalBytes = uint64_t(platform::settings().levelPackLimit);
  return limits;
}

// Looks at the text alone, never at the disk, so it serves archive entries and kept file names
// alike.
bool IsSafeEntryName(const std::string& name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  if (name.front() == '/') return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter
  for (const char c : name)
    if (c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20) return false;
  // Every part but a folder entry's final empty one is a real name.
  const std::string body = name.back() == '/' ? name.substr(0, name.size() - 1) : name;
  if (body.empty()) return false;
  size_t start = 0;
  // For "a/b/" the body is "a/b" and the parts are "a" and "b". The <= lets an empty last part be
  // seen: "a//" leaves "a/", whose second part starts at 2, the size, and is refused.
  while (start <= body.size()) {
    const size_t end = std::min(body.find('/', start), body.size());
    const std::string part = body.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

bool UnpackArchive(const char* data, size_t size, const std::string& folder, const UnpackOptions& options,
                   std::string* why) {
  if (data == nullptr || size == 0) return fail(why, "empty archive");
  // The stream lives on this stack frame, which is enough because unpackOpened closes the archive
  // before it returns.
  MemoryStream stream{data, size, 0};
  zlib_filefunc64_def io{};
  io.zopen64_file = memOpen;
  io.zread_file = memRead;
  io.zwrite_file = memWrite;
  io.ztell64_file = memTell;
  io.zseek64_file = memSeek;
  io.zclose_file = memClose;
  io.zerror_file = memError;
  io.opaque = &stream;
  return unpackOpened(unzOpen2_64("memory", &io), folder, options, why);
}

bool UnpackArchiveFile(const std::string& zipPath, const std::string& folder, const UnpackOptions& options,
                       std::string* why) {
  return unpackOpened(unzOpen64(zipPath.c_str()), folder, options, why);
}

}  // namespace ns_common
