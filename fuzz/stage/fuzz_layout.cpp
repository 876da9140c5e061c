/*
 * Hands arbitrary bytes to the layout parser and, once a tree is accepted, runs a widget search by
 * name over it; the result is dropped, since the search only has to return.
 */
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "quiet_log.h"
#include "stage/data/layout_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quietReaderLogs();
  stage::LayoutFile layout;
  std::string error;
  bool ok = stage::parseLayout(std::string_view(reinterpret_cast<const char*>(data), size),
                               "fuzz.json", layout, &error);
  // A refusal always says why and leaves nothing behind.
  if (!ok && (error.empty() || !layout.root.children.empty())) __builtin_trap();
  if (ok) stage::findLayoutWidget(layout.root, "Button_left");
  return 0;
}
