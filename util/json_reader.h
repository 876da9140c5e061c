#pragma once
// The one reader of JSON text that comes from outside the code: saves and data files on disk,
// level packs, server answers, settings, driver input. Nothing else in the tree parses JSON.
//
// It parses iteratively and refuses nesting deeper than a limit, so no text can exhaust the stack,
// neither here nor in the recursive walks of a document afterwards (writing it out, copying it,
// reading a widget tree). Numbers are read at full precision: a double written out reads back as
// the same double, so a save that is read and written again does not drift.
#include <rapidjson/document.h>

#include <string>
#include <string_view>

namespace jsonread {

// Deep enough for every format of the app (a layout's 48 widget levels take two levels each),
// shallow enough that a recursive walk over the document costs a few kilobytes of stack at most.
inline constexpr int kMaxDepth = 128;

struct Options {
  int maxDepth = kMaxDepth;
  // Files that people write by hand (layouts, keyframe animations): comments and trailing commas
  // allowed, and strings must be valid UTF-8 because they are drawn as text.
  bool handWritten = false;
};

// Reads text into doc. On failure doc is null, and error (when given) says where and why: "not
// valid JSON at line 3 (offset 41): Missing a comma or ']' after an array element." or "nested
// deeper than 128 levels at line 1 (offset 128)".
bool parse(std::string_view text, rapidjson::Document& doc, std::string* error = nullptr,
           const Options& options = {});

}  // namespace jsonread
