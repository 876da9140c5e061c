#include "shell/store_notice.h"

#include "platform/zorvane_common.h"
#include "shell/language.h"

namespace shell {

std::string storeNoticeText(int variant, stage::KeyValueStore::Health health) {
  using Health = stage::KeyValueStore::Health;
  switch (health) {
    case Health::Salvaged:
      return textForVariant(variant, "存档已损坏，已保留能读取的部分。", "セーブデータが壊れていました。読み取れた分は残しました。",
                            "The saved data was damaged. Everything that could be read was kept.");
    case Health::Unsaved:
      return textForVariant(variant, "现在无法保存进度（磁盘已满或文件被占用）。已有的进度没有丢失。",
                            "今は進み具合を保存できません（ディスクがいっぱいか、ファイルが使用中です）。これまでのデータは失われていません。",
                            "Progress cannot be saved right now (the disk is full or the file is in use). Nothing "
                            "saved before is lost.");
    case Health::Good:
    case Health::Closed:
      break;
  }
  return "";
}

void showStoreNotice() {
  const std::string text = storeNoticeText(getLanguageVariant(), stage::KeyValueStore::instance().openReport().health);
  if (!text.empty()) zorvane::common::showToast(text);
}

}  // namespace shell
