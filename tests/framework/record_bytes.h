#pragma once
// A reader and a writer of record files made from the format's description alone, so that the
// tests check the bytes on file rather than the library against itself.
#include <cstdint>
#include <cstring>
#include <string>

namespace record_bytes {

inline std::string le32(int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
  return s;
}

inline std::string xorBytes(const std::string& s, unsigned char key) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(static_cast<unsigned char>(c) ^ key);
  return out;
}

// length, optional "encrypt\0" and the XORed payload, the payload, "over".
inline std::string build(const std::string& payload, bool scrambled, unsigned char key) {
  std::string out = le32(static_cast<int32_t>(payload.size()));
  if (scrambled) {
    out.append("encrypt", 7);
    out.push_back('\0');
    out += xorBytes(payload, key);
  } else {
    out += payload;
  }
  out += "over";
  return out;
}

struct Parsed {
  bool ok = false;
  bool scrambled = false;
  std::string payload;
};

inline Parsed parse(const std::string& file, unsigned char key) {
  Parsed r;
  if (file.size() < 8) return r;
  int32_t n;
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<unsigned char>(file[i])) << (8 * i);
  std::memcpy(&n, &u, 4);
  if (n <= 0) return r;
  size_t at = 4;
  if (file.size() >= 12 && file.compare(4, 7, "encrypt") == 0) {
    r.scrambled = true;
    at = 12;
  }
  if (file.size() < at + static_cast<size_t>(n) + 4) return r;
  if (file.compare(at + static_cast<size_t>(n), 4, "over") != 0) return r;
  r.payload = file.substr(at, static_cast<size_t>(n));
  if (r.scrambled) r.payload = xorBytes(r.payload, key);
  r.ok = true;
  return r;
}

}  // namespace record_bytes
