#pragma once
// Damaged inputs are the fuzzers' daily bread; their error lines would only slow the run down.
#include "util/log.h"

inline void quietReaderLogs() {
  static bool done = [] {
    tlog::setMinLevel(static_cast<tlog::Level>(static_cast<int>(tlog::Level::Error) + 1));
    return true;
  }();
  (void)done;
}
