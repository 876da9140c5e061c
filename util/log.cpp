/*
 * Formats a message and prints it to standard error and, if one is open, to a log file. A single
 * mutex guards the minimum level, the file handle and the output, so lines from different threads
 * do not mix. The starting level comes from the environment and can be changed later.
 */
#include "util/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace tlog {
namespace {

std::mutex g_mutex;
FILE* g_file = nullptr;

Level initialLevel() {
  const char* env = std::getenv("TESSERA_LOG");
  if (env == nullptr) return Level::Info;
  if (std::strcmp(env, "debug") == 0) return Level::Debug;
  if (std::strcmp(env, "warn") == 0) return Level::Warn;
  if (std::strcmp(env, "error") == 0) return Level::Error;
  // Reached for "info" and for any unknown word; the match is case-sensitive.
  return Level::Info;
}

Level g_minLevel = initialLevel();

const char* levelName(Level level) {
  switch (level) {
    case Level::Debug: return "D";
    case Level::Info: return "I";
    case Level::Warn: return "W";
    case Level::Error: return "E";
  }
  return "?";
}

}  // namespace

void setMinLevel(Level level) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_minLevel = level;
}

void setFile(const char* path) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_file != nullptr) std::fclose(g_file);
  // A failed open leaves the handle null, so logging goes on to standard error alone.
  g_file = (path != nullptr && *path != '\0') ? std::fopen(path, "a") : nullptr;
}

void write(Level level, const char* tag, const char* fmt, ...) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Dropped lines return before any formatting is done, and the lock is released before the
    // slower work below.
    if (level < g_minLevel) return;
  }
  va_list args;
  va_start(args, fmt);
  va_list copy;
  // The first vsnprintf, which only measures, uses up its argument list, so the second needs its
  // own.
  va_copy(copy, args);
  int needed = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  std::string text(needed > 0 ? static_cast<size_t>(needed) : 0, '\0');
  if (needed > 0) std::vsnprintf(text.data(), text.size() + 1, fmt, args);
  va_end(args);

  std::lock_guard<std::mutex> lock(g_mutex);
  std::fprintf(stderr, "%s/%s: %s\n", levelName(level), tag, text.c_str());
  if (g_file != nullptr) {
    std::fprintf(g_file, "%s/%s: %s\n", levelName(level), tag, text.c_str());
    // Flushed per line so that the text has left the process's buffer if it crashes next.
    std::fflush(g_file);
  }
}

}  // namespace tlog
