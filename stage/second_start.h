#pragma once
// What a second start on a data directory that a running app holds tells the player: on
// standard error, and in a message box when it was to open a window.
#include <string>
#include <sys/types.h>

namespace stage {

// In the language of the locale (Chinese, Japanese, else English); holder 0 when unknown.
std::string secondStartMessage(const std::string& locale, pid_t holder, const std::string& dataDir);
void refuseSecondStart(const std::string& locale, pid_t holder, const std::string& dataDir, bool window);

// The exit status of a refused second start.
inline constexpr int kSecondStartStatus = 4;

}  // namespace stage
