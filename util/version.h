#pragma once
// The version of tessera and tessera-server, from the project's own (CMakeLists.txt).

namespace util {

const char* version();

}  // namespace util
