#include "util/json_reader.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>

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
  bool RawNumber(const Ch* s, SizeType length, bool copy) { return doc_.RawNumber(s, length, copy); }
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

 private:
  bool enter() {
    if (++depth_ <= maxDepth_) return true;
    tooDeep_ = true;
    return false;
  }

  rapidjson::Document& doc_;
  int maxDepth_;
  int depth_ = 0;
  bool tooDeep_ = false;
};

constexpr unsigned kStrict = rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag;
constexpr unsigned kHandWritten = kStrict | rapidjson::kParseCommentsFlag |
                                  rapidjson::kParseTrailingCommasFlag |
                                  rapidjson::kParseValidateEncodingFlag;

struct Outcome {
  rapidjson::ParseResult result;
  bool tooDeep = false;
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
    *error = outcome.tooDeep ? "nested deeper than " + std::to_string(maxDepth) + " levels" + where
                             : "not valid JSON" + where + ": " +
                                   rapidjson::GetParseError_En(outcome.result.Code());
  }
  return false;
}

}  // namespace jsonread
