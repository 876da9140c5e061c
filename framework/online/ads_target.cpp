/*
 * Decides what a promotion record opens and prepares that address. adTargetFor picks the mode from
 * the list index and the link's markers, cuts the markers off the chosen text and, except for
 * store targets, lets fillDeviceIds replace placeholder values in the query. The functions keep no
 * state and work on copies.
 */
#include "framework/online/ads_target.h"

#include <vector>

namespace ns_common {

namespace {
bool has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Without a marker find returns npos, and substr then yields the whole text.
std::string cutAtMarkers(const std::string& text) { return text.substr(0, text.find("&KVL_")); }
}  // namespace

bool isWebUrl(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

std::string urlEncode(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  // Bytes are taken as unsigned, because a negative char would be invalid for isalnum and would
  // index outside kHex. The byte 0x2F ('/') becomes "%2F".
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string fillDeviceIds(const std::string& link, const DeviceIds& ids) {
  const size_t query = link.find('?');
  if (query == std::string::npos) return link;
  const size_t fragment = link.find('#', query);
  const std::string head = link.substr(0, query + 1);
  const std::string tail = fragment == std::string::npos ? "" : link.substr(fragment);
  const std::string body = link.substr(query + 1, fragment == std::string::npos ? std::string::npos : fragment - query - 1);
  std::string out;
  size_t start = 0;
  // The test includes body.size(), so a trailing '&' yields a last empty pair and is kept. With
  // device id "a b", "?id=UUID&m=MAC#x" becomes "?id=a%20b&m=#x".
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    std::string pair = body.substr(start, end - start);
    const size_t eq = pair.find('=');
    if (eq != std::string::npos) {
      const std::string value = pair.substr(eq + 1);
      if (value == "UUID" || value == "ANDROIDID") pair = pair.substr(0, eq + 1) + urlEncode(ids.deviceId);
      else if (value == "MAC" || value == "IDFA" || value == "IMEI" || value == "IMSI") pair = pair.substr(0, eq + 1);
    }
    // start is 0 for the first pair alone, so separators go between pairs and not before them.
    if (start) out += '&';
    out += pair;
    start = end + 1;
  }
  return head + out + tail;
}

AdTarget adTargetFor(int listIndex, const AdRecord& record, const DeviceIds& ids) {
  AdTarget t;
  if (listIndex == 0) {
    t.mode = kAdOpenWebScene;
    t.target = fillDeviceIds(cutAtMarkers(record.first), ids);
    return t;
  }
  // The markers are asked in the order 0, 1, 2: a link naming two takes the first.
  if (has(record.link, "&KVL_OPEN=0") || (!has(record.link, "&KVL_OPEN=1") && !has(record.link, "&KVL_OPEN=2"))) {
    t.mode = kAdOpenStore;
    t.target = cutAtMarkers(record.first);
  } else {
    // Marker 1 or 2 is certain to be present here and marker 0 absent, so testing for 1 is enough.
    t.mode = has(record.link, "&KVL_OPEN=1") ? kAdOpenWebScene : kAdOpenBrowser;
    t.target = fillDeviceIds(cutAtMarkers(record.link), ids);
  }
  return t;
}

bool advertisesThisApp(const AdRecord& record, int gameId) {
  const std::string mark = "&KVL_GAMEID=" + std::to_string(gameId);
  auto names = [&](const std::string& text) {
    const size_t at = text.find(mark);
    // "&KVL_GAMEID=30" but not "&KVL_GAMEID=301".
    return at != std::string::npos && (at + mark.size() == text.size() || !std::isdigit(static_cast<unsigned char>(text[at + mark.size()])));
  };
  return names(record.link) || names(record.first);
}

}  // namespace ns_common
