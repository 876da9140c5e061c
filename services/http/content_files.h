#pragma once
// The static part of the HTTP service: files under one folder, served by their path.
//
// A request path names a file below the root only when every segment is a plain name (no "..",
// no ".", no empty segment, no backslash or NUL) and the file it reaches, after every symbolic
// link is followed, is a regular file that still lies inside the root. Anything else is "not
// found", so a link that points out of the folder serves nothing.
#include <filesystem>
#include <optional>
#include <string>

namespace httpsvc {

// The file that urlPath (already percent-decoded, starting with '/') names under root, or nothing.
std::optional<std::filesystem::path> resolveContentPath(const std::filesystem::path& root, const std::string& urlPath);

// The content type by the file's extension (application/octet-stream for unknown ones).
const char* contentTypeFor(const std::filesystem::path& file);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& file);

}  // namespace httpsvc
