#pragma once
// The dynamic HTTP answers of the service, each from a file in the data folder that an operator
// edits while the service runs (every request reads the file again, so an edit counts at once).
//
// - share configuration ("share.json"): an object of share configurations by language code, with
//   "*" for every other language:
//     {"zh": {"kvl_sharecontent1": "...", "kvl_shareurl1": "https://..."}, "*": {...}}
//   The answer is the language's object as compact JSON; no file, no object for the language and
//   no "*" entry answer 404.
// - region ("region.txt"): one line of UTF-8 text naming the player's region, answered in GBK,
//   the encoding the app reads; no file or an empty line answer 404.
#include <filesystem>
#include <optional>
#include <string>

namespace httpsvc {

struct TextAnswer {
  int status = 404;
  std::string body;
  std::string contentType = "text/plain; charset=utf-8";
};

TextAnswer shareConfigAnswer(const std::filesystem::path& dataDir, const std::string& language);
TextAnswer regionAnswer(const std::filesystem::path& dataDir);

// UTF-8 to GBK; nothing when the text has a character GBK lacks or is not UTF-8.
std::optional<std::string> utf8ToGbk(const std::string& text);

}  // namespace httpsvc
