#pragma once
// Writes a zip archive of named entries, deflated, with a fixed date, in name order, so the
// same entries always give the same bytes.
#include <map>
#include <string>

namespace packbuilder {

bool WriteZip(const std::string& path, const std::map<std::string, std::string>& entries, std::string* error);

}  // namespace packbuilder
