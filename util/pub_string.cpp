/*
 * Gathers independent text helpers that share no state. Most report failure through a return code
 * or an empty string instead of throwing their own errors. The number parsers check the text
 * strictly and write their result only on success, and the UTF-8 and GBK functions work on bytes
 * up to the closing NUL.
 */
#include "util/pub_string.h"

#include <iconv.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

std::string PUB_strformat(const char* format, ...) {
  if (format == nullptr) return std::string();
  // Twice the format's length fits most results in one go; a longer one costs a second pass.
  std::string out(std::strlen(format) * 2 + 1, '\0');
  // Runs at most twice in practice: "%d" starts with 5 bytes, so 12345 plus its NUL does not fit
  // and the second pass gets 6. The argument list is restarted each time because vsnprintf
  // consumes it.
  for (;;) {
    va_list args;
    va_start(args, format);
    int needed = std::vsnprintf(out.data(), out.size(), format, args);
    va_end(args);
    if (needed < 0) return std::string();
    if (static_cast<size_t>(needed) < out.size()) {
      out.resize(static_cast<size_t>(needed));
      return out;
    }
    out.assign(static_cast<size_t>(needed) + 1, '\0');
  }
}

int PUB_Split(const char* text, const char* separator, std::vector<std::string>& out) {
  // Emptied before text is read, so text must not point into an element of out.
  out.clear();
  if (text == nullptr || separator == nullptr || *text == '\0' || *separator == '\0') return -1;
  const size_t textLen = std::strlen(text);
  const size_t sepLen = std::strlen(separator);
  size_t start = 0;
  size_t pos = 0;
  while (pos + sepLen <= textLen) {
    if (std::memcmp(text + pos, separator, sepLen) == 0) {
      out.emplace_back(text + start, pos - start);
      // Matches never overlap: "aaa" split at "aa" gives "" and "a".
      pos += sepLen;
      start = pos;
    } else {
      ++pos;
    }
  }
  // The rest is added even when empty, so "a," gives "a" and "".
  out.emplace_back(text + start, textLen - start);
  return 0;
}

int PUB_Split(const std::string& text, const std::string& separator, std::vector<std::string>& out) {
  // Passing C strings means that both text and separator end at their first NUL.
  return PUB_Split(text.c_str(), separator.c_str(), out);
}

std::string PUB_strreplace(const std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  size_t pos = text.find(from);
  if (pos == std::string::npos) return text;
  std::string out = text;
  out.replace(pos, from.size(), to);
  return out;
}

std::string PUB_vecto2str(const std::vector<std::string>& list, const std::string& separator) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0) out += separator;
    out += list[i];
  }
  return out;
}

namespace {

// Length of the UTF-8 sequence that starts at s (at most avail bytes), 0 when it is not valid.
int sequenceLength(const unsigned char* s, size_t avail) {
  unsigned char c = s[0];
  int len;
  if (c < 0x80) return 1;
  // C0 and C1 are left out because they could only start overlong forms of ASCII.
  if (c >= 0xC2 && c <= 0xDF) len = 2;
  else if (c >= 0xE0 && c <= 0xEF) len = 3;
  else if (c >= 0xF0 && c <= 0xF4) len = 4;
  else return 0;
  // Checked before the later bytes are read, so a sequence cut off at the end counts as invalid.
  if (static_cast<size_t>(len) > avail) return 0;
  for (int i = 1; i < len; ++i) {
    if ((s[i] & 0xC0) != 0x80) return 0;
  }
  // Overlong three- and four-byte forms, surrogates and code points above U+10FFFF.
  if (c == 0xE0 && s[1] < 0xA0) return 0;
  // ED followed by A0 or more would encode the surrogates from U+D800 on.
  if (c == 0xED && s[1] > 0x9F) return 0;
  if (c == 0xF0 && s[1] < 0x90) return 0;
  if (c == 0xF4 && s[1] > 0x8F) return 0;
  return len;
}

}  // namespace

// The result lies on a character boundary, so it can be used to cut the text: for "aé" and n = 2
// it is 3. Invalid bytes end the count without an error.
int PUB_getUTF8Length(const char* text, int n) {
  if (text == nullptr || n <= 0) return 0;
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  const size_t total = std::strlen(text);
  size_t pos = 0;
  for (int count = 0; count < n && pos < total; ++count) {
    int len = sequenceLength(s + pos, total - pos);
    if (len == 0) break;
    pos += static_cast<size_t>(len);
  }
  return static_cast<int>(pos);
}

int PUB_getUTF8Length(const std::string& text, int n) { return PUB_getUTF8Length(text.c_str(), n); }

int PUB_GBKToUTF8(const char* source, char* buffer, size_t size) {
  if (buffer == nullptr || size == 0) return -1;
  std::memset(buffer, 0, size);
  if (source == nullptr) return -1;
  iconv_t cd = iconv_open("UTF-8", "GBK");
  if (cd == reinterpret_cast<iconv_t>(-1)) return -1;
  char* in = const_cast<char*>(source);
  size_t inLeft = std::strlen(source);
  char* outPtr = buffer;
  // The buffer was zeroed above, so the byte held back here terminates the text without a further
  // write.
  size_t outLeft = size - 1;  // room for the closing NUL
  size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  // iconv fails on invalid or incomplete input and when the output space runs out; the part
  // already converted is wiped so that callers never see half a text.
  if (rc == static_cast<size_t>(-1) || inLeft != 0) {
    std::memset(buffer, 0, size);
    return -1;
  }
  return 0;
}

std::string PUB_GBKToUTF8(const char* source) {
  std::string buffer(5001, '\0');
  if (PUB_GBKToUTF8(source, buffer.data(), buffer.size()) != 0) return std::string();
  // Cuts the zero padding off, leaving the converted text alone.
  buffer.resize(std::strlen(buffer.c_str()));
  return buffer;
}

int PUB_atoi(const char* text, int& out) {
  if (text == nullptr) return -1;
  const char* p = text;
  bool negative = false;
  if (*p == '-') {
    negative = true;
    ++p;
  }
  long long value = 0;
  for (; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return -1;
    value = value * 10 + (*p - '0');
    // Leaves the loop long before long long could overflow. One above INT_MAX is let through
    // because "-2147483648" needs it; without the minus sign the check after the loop rejects it.
    if (value > static_cast<long long>(INT_MAX) + 1) return -1;
  }
  if (negative) value = -value;
  if (value > INT_MAX || value < INT_MIN) return -1;
  out = static_cast<int>(value);
  return 0;
}

// Works in two passes: the first only validates, the second computes. "-1.25" gives whole 1,
// fraction 25 and scale 100, hence -1.25. ".5" is accepted, "1." is not.
int PUB_atof(const char* text, float& out) {
  if (text == nullptr) return -1;
  const char* p = text;
  if (*p == '-') ++p;
  int points = 0;
  for (const char* q = p; *q != '\0'; ++q) {
    if (*q == '.') {
      if (++points > 1 || q[1] == '\0') return -1;
    } else if (*q < '0' || *q > '9') {
      return -1;
    }
  }
  // Read by hand: strtof would follow the process locale's decimal mark.
  double whole = 0;
  double fraction = 0;
  double scale = 1;
  bool afterPoint = false;
  for (const char* q = p; *q != '\0'; ++q) {
    if (*q == '.') {
      afterPoint = true;
    } else if (afterPoint) {
      if (scale >= 1e18) continue;  // digits past this change nothing a float can hold
      fraction = fraction * 10 + (*q - '0');
      scale *= 10;
    } else {
      whole = whole * 10 + (*q - '0');
    }
  }
  double value = whole + fraction / scale;
  // p has moved past text only when a minus sign was read.
  out = static_cast<float>(p != text ? -value : value);
  return 0;
}
