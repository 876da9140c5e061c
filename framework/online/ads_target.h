#pragma once
// What a tap on a cross-promotion record opens, and how: pure text rules.
#include <string>

#include "framework/online/ads_list.h"

namespace ns_common {

// How a target is opened: the store page of the target, an in-app web page, the browser.
enum AdOpenMode { kAdOpenStore = 0, kAdOpenWebScene = 1, kAdOpenBrowser = 2 };

struct AdTarget {
  int mode = kAdOpenStore;
  std::string target;
};

// The device facts a link may ask for by name.
struct DeviceIds {
  std::string deviceId;  // fills "UUID" and "ANDROIDID"; the other names are filled empty
};

// The record's target for the list of that index (0: position 1). Position 1 opens its first text
// in the web scene. Other lists: "&KVL_OPEN=1" or "&KVL_OPEN=2" in the link open the link in the web
// scene or the browser; "&KVL_OPEN=0" or no marker open the first text in the store. The target
// is cut before its first "&KVL_", and device ids named in its query are filled in.
AdTarget adTargetFor(int listIndex, const AdRecord& record, const DeviceIds& ids);

// Query values that are exactly one of "UUID", "MAC", "IDFA", "ANDROIDID", "IMEI", "IMSI" become
// the device's value, URL-encoded. The rest of the link (and any name outside the query) stays.
std::string fillDeviceIds(const std::string& link, const DeviceIds& ids);

// A record that advertises this app itself (its link or first text names this game's id).
bool advertisesThisApp(const AdRecord& record, int gameId);

// An http:// or https:// address: the only kind a list may make the app fetch or open.
bool isWebUrl(const std::string& url);

// Percent-encoding of everything but the unreserved characters.
std::string urlEncode(const std::string& text);

}  // namespace ns_common
