/*
 * Builds two answers from files in the data folder, reading the file anew on each call. Both start
 * from a TextAnswer that is already a 404 and set status 200 only once the whole body is ready, so
 * an early return at any step is a complete refusal. The region text also passes through
 * utf8ToGbk, whose failure ends in the same 404.
 */
#include "services/http/online_answers.h"

#include <iconv.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "services/http/content_files.h"
#include "util/json_reader.h"

namespace httpsvc {

TextAnswer shareConfigAnswer(const std::filesystem::path& dataDir, const std::string& language) {
  TextAnswer answer;
  const auto text = readWholeFile(dataDir / "share.json");
  if (!text) return answer;
  rapidjson::Document doc;
  if (!jsonread::parse(*text, doc) || !doc.IsObject()) return answer;
  auto entry = doc.FindMember(language.c_str());
  // An entry that is there but is no object counts as missing: with {"zh": 5, "*": {}} a request
  // for "zh" gets the "*" object.
  if (entry == doc.MemberEnd() || !entry->value.IsObject()) entry = doc.FindMember("*");
  if (entry == doc.MemberEnd() || !entry->value.IsObject()) return answer;
  rapidjson::StringBuffer out;
  rapidjson::Writer<rapidjson::StringBuffer> writer(out);
  entry->value.Accept(writer);
  answer.status = 200;
  answer.body.assign(out.GetString(), out.GetSize());
  answer.contentType = "application/json";
  return answer;
}

TextAnswer regionAnswer(const std::filesystem::path& dataDir) {
  TextAnswer answer;
  auto text = readWholeFile(dataDir / "region.txt");
  if (!text) return answer;
  // Cutting at the first CR or LF handles both line endings; a file that starts with a line break
  // leaves nothing and answers 404.
  const size_t end = text->find_first_of("\r\n");
  if (end != std::string::npos) text->resize(end);
  if (text->empty()) return answer;
  const auto gbk = utf8ToGbk(*text);
  if (!gbk) return answer;
  answer.status = 200;
  answer.body = *gbk;
  answer.contentType = "text/plain; charset=gbk";
  return answer;
}

std::optional<std::string> utf8ToGbk(const std::string& text) {
  iconv_t cd = iconv_open("GBK", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // A GBK character takes at most two bytes and a UTF-8 one at least one, so twice the input is
  // enough. Two Chinese characters of three bytes each get 16 bytes of room, use 4 and leave
  // outLeft at 12, and the resize below keeps 4.
  std::string out(text.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1) || inLeft != 0) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace httpsvc
