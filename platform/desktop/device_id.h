#pragma once
// The desktop's device id: 32 random hexadecimal digits made on first use and kept in the
// writable directory ("device_id"), so it stays the same from one start to the next.
#include <string>

namespace platform::desktop {

std::string deviceId();
// Forgets the id held in memory (the file stays), so the next call reads the file again.
void forgetDeviceId();

inline constexpr const char* kDeviceIdFile = "device_id";

}  // namespace platform::desktop
