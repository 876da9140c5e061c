#pragma once
// Standard base64 (with padding), for file contents in driver answers.
#include <string>

namespace stage {
std::string base64Encode(const std::string& bytes);
}
