#pragma once
// Whether text from a server is well-formed UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF, no cut sequence): what the app hands to the host as text must be.
#include <string_view>

namespace ns_common {

bool isValidUtf8(std::string_view text);

}  // namespace ns_common
