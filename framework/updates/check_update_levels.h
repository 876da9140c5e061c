#pragma once
// Level packs that arrive after the app was installed, for the games that take them (update names
// "shudu_update", "hex_update", "starLink_update"). A pack is unpacked into the folder of its
// update name in the writable directory; the stored integer <name>"_updateGetData" says one is in
// use.
//
// Until the downloader exists the checker looks for nothing new: a check answers 0 ("no update")
// and a download request answers -1 (no announcement). A pack already unpacked and flagged is
// reported, so the games read it exactly as they will once packs are downloaded.
#include <string>

namespace ns_common {

class CCheckUpdateLevels {
 public:
  static CCheckUpdateLevels* Instance();
  static void Destroy();

  // The daily check for a newer pack than `version`; 0.
  int CheckHasNewLevels(const std::string& updateName, const std::string& version);
  // Queues the download of the announced pack; -1 when nothing is announced.
  int DownloadLevels(const std::string& updateName);
  // 1 when a pack of that name is unpacked and in use, else 0.
  int HasDownLoadlevels(const std::string& updateName);
};

}  // namespace ns_common
