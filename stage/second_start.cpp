/*
 * Builds the refusal text in one of three languages and shows it. refuseSecondStart only reports;
 * ending the process is left to the caller.
 */
#include "stage/second_start.h"

#include <SDL.h>

#include <cstdio>

namespace stage {

std::string secondStartMessage(const std::string& locale, pid_t holder, const std::string& dataDir) {
  // Zero or a negative holder prints as a question mark.
  const std::string process = holder > 0 ? std::to_string(holder) : "?";
  // Matches the prefix only, so "zh", "zh_CN" and "zh-TW" all get this text.
  if (locale.rfind("zh", 0) == 0)
    return "Tessera 已经在使用这个数据文件夹运行（进程 " + process + "）：" + dataDir +
           "\n两个同时运行会互相覆盖进度。请回到正在运行的那个窗口，或先关闭它。";
  if (locale.rfind("ja", 0) == 0)
    return "Tessera はこのデータフォルダーで既に動いています（プロセス " + process + "）：" + dataDir +
           "\n二つ同時に動かすと、互いの進み具合を上書きしてしまいます。動いている方の窓に戻るか、先に閉じてください。";
  return "Tessera is already running with this data folder (process " + process + "): " + dataDir +
         "\nTwo at once would overwrite each other's progress. Go back to the one that runs, or close it first.";
}

void refuseSecondStart(const std::string& locale, pid_t holder, const std::string& dataDir, bool window) {
  const std::string text = secondStartMessage(locale, holder, dataDir);
  // Printed before the box opens, because the box blocks until the player closes it.
  std::fprintf(stderr, "tessera: %s\n", text.c_str());
  // The box needs a display; without one standard error is all there is.
  if (window) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Tessera", text.c_str(), nullptr);
}

}  // namespace stage
