/*
 * Returns the TESSERA_VERSION macro, which the build has to define.
 */
#include "util/version.h"

namespace util {

const char* version() { return TESSERA_VERSION; }

}  // namespace util
