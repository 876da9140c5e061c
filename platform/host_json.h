#pragma once
// JSON text of host values, for the driver's answers.
#include <string>

#include "platform/kvl_jni_helper.h"

namespace platform {

// A JSON string literal of UTF-8 text (quotes included); control characters are escaped.
std::string jsonQuote(const std::string& text);
// A value as JSON: null, true/false, a number, or a string.
std::string hostValueToJson(const HostValue& v);
std::string hostArgsToJson(const HostArgs& args);

}  // namespace platform
