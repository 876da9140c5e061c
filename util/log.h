#pragma once
// The one logging function of the app: a tag, a level and a printf-style format.
// Lines go to standard error and, once a file is set (the desktop host does), to that file too.

namespace tlog {

enum class Level { Debug = 0, Info = 1, Warn = 2, Error = 3 };

void write(Level level, const char* tag, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

// Lines below this level are dropped (default Info; TESSERA_LOG=debug in the environment lowers it).
void setMinLevel(Level level);
// Appends every line to this file as well; an empty path stops that.
void setFile(const char* path);

}  // namespace tlog

#define TLOGD(tag, ...) ::tlog::write(::tlog::Level::Debug, tag, __VA_ARGS__)
#define TLOGI(tag, ...) ::tlog::write(::tlog::Level::Info, tag, __VA_ARGS__)
#define TLOGW(tag, ...) ::tlog::write(::tlog::Level::Warn, tag, __VA_ARGS__)
#define TLOGE(tag, ...) ::tlog::write(::tlog::Level::Error, tag, __VA_ARGS__)
