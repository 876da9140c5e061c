/*
 * Turns JSON text into a Settings value and holds the one copy in force for the process.
 * loadAppSettings picks the path, readSettingsFile parses into a scratch copy, parseSettings hands
 * each key to a typed reader, and setSettings publishes the result. The readers share one rule: an
 * absent key or a refused value leaves the field as it was, so whatever the caller put there first
 * is the default. The shared copy has no lock, so setSettings must not run while another thread
 * reads through settings().
 */
#include "platform/settings.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "stage/data/file_utils.h"
#include "util/log.h"
#include "util/json_reader.h"

namespace platform {

namespace {
constexpr const char* kTag = "settings";

// A function-local static is built on first use, so code that asks before any load gets the
// built-in defaults.
Settings& current() {
  static Settings s;
  return s;
}

// Logs the key and never the value, because the file may hold scrambling values. The readers also
// come here for a value of the right type that is out of range or malformed.
void wrongType(const char* key) { TLOGW(kTag, "setting \"%s\" has the wrong type; keeping its default", key); }

void readString(const rapidjson::Value& obj, const char* key, std::string& out) {
  auto it = obj.FindMember(key);
  if (it == obj.MemberEnd()) return;
  if (!it->value.IsString()) return wrongType(key);
  out.assign(it->value.GetString(), it->value.GetStringLength());
}

// Both bounds are inclusive and nothing is clamped: "ranking_port": 70000 is above 65535, so the
// port keeps its earlier value, 6600 by default.
void readInt(const rapidjson::Value& obj, const char* key, int& out, int minValue, int maxValue) {
  auto it = obj.FindMember(key);
  if (it == obj.MemberEnd()) return;
  // IsInt has to come first, since GetInt may only be asked of a value that holds an int. A number
  // written as 6600.0 is a double to RapidJSON and is refused.
  if (!it->value.IsInt() || it->value.GetInt() < minValue || it->value.GetInt() > maxValue)
    return wrongType(key);
  out = it->value.GetInt();
}

// Takes the full range 0 to 4294967295, which readInt could not: a key above 2147483647 does not
// fit an int.
void readUint32(const rapidjson::Value& obj, const char* key, uint32_t& out) {
  auto it = obj.FindMember(key);
  if (it == obj.MemberEnd()) return;
  if (!it->value.IsUint()) return wrongType(key);
  out = it->value.GetUint();
}

void readBool(const rapidjson::Value& obj, const char* key, bool& out) {
  auto it = obj.FindMember(key);
  if (it == obj.MemberEnd()) return;
  if (!it->value.IsBool()) return wrongType(key);
  out = it->value.GetBool();
}

// A substitution must be a rearrangement of the letters and digits, or names would stop being
// told apart.
void readSubstitution(const rapidjson::Value& obj, const char* key, std::string& out) {
  // Starting from the present value lets an absent key pass the check below unchanged.
  std::string text = out;
  readString(obj, key, text);
  std::string sorted = text;
  std::sort(sorted.begin(), sorted.end());
  // Digits sort before lower-case letters, so one comparison catches a wrong length, a repeated
  // character and an upper-case letter alike.
  if (sorted != "0123456789abcdefghijklmnopqrstuvwxyz") return wrongType(key);
  out = text;
}

// One of the routes the TCP services can resolve through; anything else keeps the default.
void readNameResolver(const rapidjson::Value& obj, const char* key, std::string& out) {
  std::string text = out;
  readString(obj, key, text);
  if (text != "system" && text != "dns" && text != "http") return wrongType(key);
  out = text;
}

// Merges into the map: names already in out stay unless the object gives them again. 3 becomes "3"
// and true becomes "1", while 2.5 or null is skipped without losing the other entries.
void readParams(const rapidjson::Value& obj, const char* key, std::map<std::string, std::string>& out) {
  auto it = obj.FindMember(key);
  if (it == obj.MemberEnd()) return;
  if (!it->value.IsObject()) return wrongType(key);
  for (auto& m : it->value.GetObject()) {
    std::string name(m.name.GetString(), m.name.GetStringLength());
    if (m.value.IsString()) {
      out[name].assign(m.value.GetString(), m.value.GetStringLength());
    } else if (m.value.IsInt64()) {
      out[name] = std::to_string(m.value.GetInt64());
    } else if (m.value.IsBool()) {
      out[name] = m.value.GetBool() ? "1" : "0";
    } else {
      TLOGW(kTag, "host parameter \"%s\" is neither text nor a whole number; ignored", name.c_str());
    }
  }
}
}  // namespace

const Settings& settings() { return current(); }

void setSettings(const Settings& s) { current() = s; }

// False is returned only before the first field is touched, so out is then unchanged. A key with a
// refused value does not fail the parse.
bool parseSettings(const std::string& text, Settings& out, std::string* error) {
  rapidjson::Document doc;
  if (!jsonread::parse(text, doc, error)) return false;
  if (!doc.IsObject()) {
    if (error) *error = "not a JSON object";
    return false;
  }
  const rapidjson::Value& o = doc;
  constexpr int kPortMax = 65535;
  readString(o, "window_title", out.windowTitle);
  readString(o, "download_link", out.downloadLink);
  readString(o, "store_link", out.storeLink);
  readString(o, "feedback_link", out.feedbackLink);
  readString(o, "share_url", out.shareUrl);
  readString(o, "ranking_server", out.rankingServer);
  readInt(o, "ranking_port", out.rankingPort, 1, kPortMax);
  readString(o, "param_server", out.paramServer);
  readInt(o, "param_port", out.paramPort, 1, kPortMax);
  readString(o, "time_server", out.timeServer);
  readInt(o, "time_port", out.timePort, 1, kPortMax);
  readUint32(o, "ranking_scramble_key", out.rankingScrambleKey);
  readInt(o, "ranking_max_reply", out.rankingMaxReply, 16, 1 << 30);
  readInt(o, "ranking_deadline_ms", out.rankingDeadlineMs, 1, 600000);
  readString(o, "ranking_fallback_address", out.rankingFallbackAddress);
  readString(o, "share_server", out.shareServer);
  readString(o, "ads_server", out.adsServer);
  readString(o, "level_server", out.levelServer);
  readString(o, "region_server", out.regionServer);
  readNameResolver(o, "name_resolver", out.nameResolver);
  readString(o, "dns_server", out.dnsServer);
  readInt(o, "dns_port", out.dnsPort, 1, kPortMax);
  readString(o, "http_resolver_url", out.httpResolverUrl);
  readSubstitution(o, "http_resolver_substitution", out.httpResolverSubstitution);
  readInt(o, "http_resolver_shift", out.httpResolverShift, 0, 1 << 20);
  readBool(o, "http_resolver_allow_local", out.httpResolverAllowLocal);
  readInt(o, "http_body_limit", out.httpBodyLimit, 1, 1 << 30);
  // The upper bound is one day, 86400000 ms, which still fits an int.
  readInt(o, "http_deadline_ms", out.httpDeadlineMs, 1, 24 * 3600 * 1000);
  readInt(o, "level_pack_limit", out.levelPackLimit, 1, 1 << 30);
  readString(o, "package_name", out.packageName);
  readString(o, "version", out.versionName);
  readString(o, "channel", out.channel);
  readString(o, "version_type", out.versionType);
  readBool(o, "google_edition", out.googleEdition);
  // A zero or negative offset would make the scrambled form indistinguishable from the plain one.
  readInt(o, "gold_offset", out.goldOffset, 1, 1 << 30);
  readInt(o, "record_key_byte", out.recordKeyByte, 1, 255);
  readParams(o, "host_params", out.hostParams);
  return true;
}

bool readSettingsFile(const std::string& path, Settings& out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return true;  // no file: the defaults are the settings
  std::ostringstream text;
  text << in.rdbuf();
  // Parsing goes into a copy, and out is replaced only after success.
  Settings parsed = out;
  if (!parseSettings(text.str(), parsed, error)) return false;
  out = std::move(parsed);
  return true;
}

std::string defaultSettingsPath() { return stage::FileUtils::instance().writableDir() + "settings.json"; }

// Works on its own copy, so the caller's settings keep their servers. Ports stay as they are. Used
// as the base of loadAppSettings, it leaves only the servers the file names.
Settings withoutServers(Settings s) {
  for (std::string* server : {&s.rankingServer, &s.paramServer, &s.timeServer, &s.rankingFallbackAddress,
                              &s.shareServer, &s.adsServer, &s.levelServer, &s.regionServer, &s.dnsServer,
                              &s.httpResolverUrl})
    server->clear();
  return s;
}

bool loadAppSettings(const std::string& explicitPath, const Settings& base) {
  const std::string path = explicitPath.empty() ? defaultSettingsPath() : explicitPath;
  // No file at the usual place is the usual case; a file named on purpose ought to be there.
  if (path != defaultSettingsPath() && !std::ifstream(path))
    TLOGW(kTag, "settings file %s cannot be read; using the built-in settings", path.c_str());
  Settings s = base;
  std::string error;
  // A file that cannot be opened also counts as true here; only text that does not parse to an
  // object gives false.
  bool ok = readSettingsFile(path, s, &error);
  if (!ok) TLOGE(kTag, "settings file %s ignored (%s); using the built-in settings", path.c_str(), error.c_str());
  // Runs after a failure too: s then still equals base, so base is what comes into force.
  setSettings(s);
  return ok;
}

}  // namespace platform
