/*
 * Turns the result of opening the save store into a toast in the player's language. The health
 * from the store's open report picks the text, and an empty text means no toast is shown.
 */
#include "shell/store_notice.h"

#include "platform/zorvane_common.h"
#include "shell/language.h"

namespace shell {

std::string storeNoticeText(int variant, stage::KeyValueStore::Health health) {
  using Health = stage::KeyValueStore::Health;
  // Lines end where the sentences do: the label would otherwise break before a full stop.
  switch (health) {
    case Health::Salvaged:
      return textForVariant(variant, "存档已损坏，\n已保留能读取的部分。", "セーブデータが壊れていました。\n読み取れた分は残しました。",
                            "The saved data was damaged. Everything that could be read was kept.");
    case Health::Unsaved:
      return textForVariant(variant, "现在无法保存进度：\n磁盘已满或文件被占用。\n已有的进度没有丢失。",
                            "今は進み具合を保存できません。\nディスクがいっぱいか、\nファイルが使用中です。\nこれまでのデータは無事です。",
                            "Progress cannot be saved right now: the disk is full or the file is in use. Nothing "
                            "saved before is lost.");
    // Both cases are listed instead of using a default, so a compiler with switch warnings on
    // points here when a new health value is added.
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
