#include "util/json_reader.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace jsonread {

namespace {

// Hands every event on to the document and stops the reader at the first container that would
// go deeper than the limit.
class DepthLimitedBuilder {
 public:
  using Ch = char;
  using SizeType = rapidjson::SizeType;

  DepthLimitedBuilder(rapidjson::Document& doc, int maxDepth) : doc_(doc), maxDepth_(maxDepth) {}

  bool Null() { return doc_.Null(); }
  bool Bool(bool b) { return doc_.Bool(b); }
  bool Int(int i) { return doc_.Int(i); }
  bool Uint(unsigned u) { return doc_.Uint(u); }
  bool Int64(int64_t i) { return doc_.Int64(i); }
  bool Uint64(uint64_t u) { return doc_.Uint64(u); }
  bool Double(double d) { return doc_.Double(d); }
  // Every number arrives as its text (the reader has checked its syntax). Whole numbers that fit
  // are kept as integers, the way the library itself stores them; the rest are converted by the C
  // library, correctly rounded. The library's own full-precision conversion reads a zero with a
  // large negative exponent ("0e-77") as some large number, through undefined behaviour.
  bool RawNumber(const Ch* s, SizeType length, bool) {
    const std::string_view text(s, length);
    const char* end = s + length;
    if (text.find_first_of(".eE") == std::string_view::npos) {
      if (text.front() == '-') {
        int64_t v = 0;
        const auto r = std::from_chars(s, end, v);
        if (r.ec == std::errc() && r.ptr == end) return v >= INT32_MIN ? doc_.Int(static_cast<int>(v)) : doc_.Int64(v);
      } else {
        uint64_t v = 0;
        const auto r = std::from_chars(s, end, v);
        if (r.ec == std::errc() && r.ptr == end)
          return v <= UINT32_MAX ? doc_.Uint(static_cast<unsigned>(v)) : doc_.Uint64(v);
      }
    }
    // A whole number too large for 64 bits becomes a double, as the library does.
    char* stop = nullptr;
    const double d = strtod_l(s, &stop, cLocale());
    if (stop != end || std::isinf(d)) {
      tooBig_ = true;
      return false;
    }
    return doc_.Double(d);
  }
  bool String(const Ch* s, SizeType length, bool copy) { return doc_.String(s, length, copy); }
  bool Key(const Ch* s, SizeType length, bool copy) { return doc_.Key(s, length, copy); }
  bool StartObject() { return enter() && doc_.StartObject(); }
  bool EndObject(SizeType members) {
    --depth_;
    return doc_.EndObject(members);
  }
  bool StartArray() { return enter() && doc_.StartArray(); }
  bool EndArray(SizeType elements) {
    --depth_;
    return doc_.EndArray(elements);
  }

  bool tooDeep() const { return tooDeep_; }
  bool tooBig() const { return tooBig_; }

 private:
  // The decimal point of JSON, whatever locale the app runs in.
  static locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
  }

  bool enter() {
    if (++depth_ <= maxDepth_) return true;
    tooDeep_ = true;
    return false;
  }

  rapidjson::Document& doc_;
  int maxDepth_;
  int depth_ = 0;
  bool tooDeep_ = false;
  bool tooBig_ = false;
};

// Numbers as text: RawNumber above converts them at full precision.
constexpr unsigned kStrict = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
constexpr unsigned kHandWritten = kStrict | rapidjson::kParseCommentsFlag |
                                  rapidjson::kParseTrailingCommasFlag |
                                  rapidjson::kParseValidateEncodingFlag;

struct Outcome {
  rapidjson::ParseResult result;
  bool tooDeep = false;
  bool tooBig = false;
};

template <unsigned kFlags>
Outcome readInto(std::string_view text, rapidjson::Document& doc, int maxDepth) {
  Outcome outcome;
  auto generate = [&](rapidjson::Document& target) {
    rapidjson::MemoryStream bytes(text.data(), text.size());
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> in(bytes);
    DepthLimitedBuilder builder(target, maxDepth);
    rapidjson::Reader reader;
    outcome.result = reader.Parse<kFlags>(in, builder);
    outcome.tooDeep = builder.tooDeep();
    outcome.tooBig = builder.tooBig();
    return !outcome.result.IsError();
  };
  doc.Populate(generate);
  return outcome;
}

}  // namespace

bool parse(std::string_view text, rapidjson::Document& doc, std::string* error,
           const Options& options) {
  const int maxDepth = std::max(options.maxDepth, 1);
  const Outcome outcome = options.handWritten ? readInto<kHandWritten>(text, doc, maxDepth)
                                              : readInto<kStrict>(text, doc, maxDepth);
  if (!outcome.result.IsError()) return true;
  doc.SetNull();
  if (error) {
    const size_t offset = std::min(outcome.result.Offset(), text.size());
    const size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + offset, '\n'));
    const std::string where =
        " at line " + std::to_string(line) + " (offset " + std::to_string(offset) + ")";
    const rapidjson::ParseErrorCode code =
        outcome.tooBig ? rapidjson::kParseErrorNumberTooBig : outcome.result.Code();
    *error = outcome.tooDeep ? "nested deeper than " + std::to_string(maxDepth) + " levels" + where
                             : "not valid JSON" + where + ": " + rapidjson::GetParseError_En(code);
  }
  return false;
}

}  // namespace jsonread
