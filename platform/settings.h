#pragma once
// The app's settings: everything a build or an install may want to change without code. They
// come from settings.json in the writable directory, or from the file given with --settings;
// every value has a built-in default, so a missing file, a missing key or a key of the wrong type
// simply keeps the default (a wrong type is logged with the key's name).
//
// The file is a JSON object with the keys below, for example
//   {"window_title": "Tessera", "channel": "desktop", "ranking_server": "10.0.0.2",
//    "host_params": {"interadtimes": "3"}}
//
// The scrambling values (gold offset, record key byte, ranking key) are never written to any log.
// Loaded once at start-up on the main thread, read-only afterwards; reading is safe from any thread
// once loaded.
#include <cstdint>
#include <map>
#include <string>

namespace platform {

struct Settings {
  // The window.
  std::string windowTitle = "Tessera";                                   // "window_title"
  // Links: the app's download page (appended to share texts), the store page, the feedback page.
  std::string downloadLink = "https://tessera.example.org/download";     // "download_link"
  std::string storeLink = "https://tessera.example.org/store";           // "store_link"
  std::string feedbackLink = "https://tessera.example.org/feedback";     // "feedback_link"
  // The link a share carries when the share texts hold none (the host value "ShareUrl").
  std::string shareUrl = "https://tessera.example.org/download";         // "share_url"

  // Servers. The ranking service and the named-parameter and time services share one framing.
  std::string rankingServer = "127.0.0.1";                               // "ranking_server"
  int rankingPort = 6600;                                                // "ranking_port"
  std::string paramServer = "127.0.0.1";                                 // "param_server"
  int paramPort = 6500;                                                  // "param_port"
  std::string timeServer = "127.0.0.1";                                  // "time_server"
  int timePort = 6701;                                                   // "time_port"
  // The ranking exchanges: the frame scrambling key both ends share (the service's default is the
  // same), the largest reply accepted, the longest one exchange may take however the server
  // paces its bytes, and the address tried when the server's name does not resolve.
  uint32_t rankingScrambleKey = 0x6B3A9D27u;                             // "ranking_scramble_key"
  int rankingMaxReply = 1 << 20;                                         // "ranking_max_reply"
  int rankingDeadlineMs = 15000;                                         // "ranking_deadline_ms"
  std::string rankingFallbackAddress = "127.0.0.1";                      // "ranking_fallback_address"
  // Base addresses of the HTTP services (share configuration, ads content, level packs, region).
  std::string shareServer = "http://127.0.0.1:8080";                     // "share_server"
  std::string adsServer = "http://127.0.0.1:8080";                       // "ads_server"
  std::string levelServer = "http://127.0.0.1:8080";                     // "level_server"
  std::string regionServer = "http://127.0.0.1:8080";                    // "region_server"

  // Name resolution of the TCP services (ranking, parameters, time): "system" (the system
  // resolver), "dns" (the own DNS route, an A query over UDP to dns_server and dns_port) or
  // "http" (the system resolver raced by the HTTP look-up below).
  std::string nameResolver = "system";                                   // "name_resolver"
  // No resolver is assumed: the own route asks nothing until one is named.
  std::string dnsServer = "";                                            // "dns_server"
  int dnsPort = 53;                                                      // "dns_port"
  // The HTTP-raced resolver fetches "<object>.dat" under this base URL, where the object name is
  // the host name with every letter and digit replaced through the substitution (the 36
  // characters that stand for "abcdefghijklmnopqrstuvwxyz0123456789", in that order) and then
  // reversed. The answer is the dotted address, each character moved (shift + its position)
  // places forward in "0123456789.". Answers of 0, loopback or broadcast addresses are refused
  // unless local answers are allowed (local test set-ups).
  std::string httpResolverUrl = "https://resolve.tessera.example.org/";  // "http_resolver_url"
  std::string httpResolverSubstitution = "q7w3e9r1t5y8u2i6o4p0asdfghjklzxcvbnm";  // "http_resolver_substitution"
  int httpResolverShift = 7;                                             // "http_resolver_shift"
  bool httpResolverAllowLocal = false;                                   // "http_resolver_allow_local"
  // HTTP response bodies above this many bytes are refused (the transfer fails).
  int httpBodyLimit = 8 << 20;                                           // "http_body_limit"
  // The longest one HTTP exchange may take, however the server paces its bytes.
  int httpDeadlineMs = 60000;                                            // "http_deadline_ms"
  // A level pack whose entries declare more bytes than this in all is refused before unpacking.
  int levelPackLimit = 64 << 20;                                         // "level_pack_limit"

  // What the host reports about the installed app.
  std::string packageName = "org.tessera.puzzle";                        // "package_name"
  std::string versionName = "1.0.0";                                     // "version"
  std::string channel = "desktop";                                       // "channel"
  std::string versionType = "";                                          // "version_type"
  // The edition with the store flag of the "google" channel's rating rules.
  bool googleEdition = false;                                            // "google_edition"

  // Stored-form scrambling (the same for every install, or old profiles and records stop reading).
  int goldOffset = 52113;                                                // "gold_offset"
  int recordKeyByte = 0x5A;                                              // "record_key_byte"

  // Online configuration parameters that the desktop host answers ("getOnlineConfigParams");
  // an object of strings (numbers are taken as their decimal text).
  std::map<std::string, std::string> hostParams;                         // "host_params"
};

// The settings in force (the defaults until load or set).
const Settings& settings();
void setSettings(const Settings& s);

// Reads a settings file over the defaults. A missing file gives the defaults and true; a file that
// is not a JSON object gives the defaults and false (with *error set).
bool readSettingsFile(const std::string& path, Settings& out, std::string* error = nullptr);
// Parses settings text over out (keys absent from the text keep out's values).
bool parseSettings(const std::string& text, Settings& out, std::string* error = nullptr);

// s with every server unnamed (the TCP services, their fallback address, the HTTP services and
// the HTTP resolver): an app under these asks no server at all. A headless run (the tests, the
// benchmarks, the screenshots) starts from them, so that it reaches only the servers its
// settings file names: a fixed port on the machine it runs on may be anyone's.
Settings withoutServers(Settings s);

// "settings.json" in the writable directory.
std::string defaultSettingsPath();
// Loads the app's settings (explicitPath when not empty, else defaultSettingsPath()) over base
// and puts them in force. Answers false when the file exists but could not be used (base is in
// force).
bool loadAppSettings(const std::string& explicitPath = "", const Settings& base = Settings());

}  // namespace platform
