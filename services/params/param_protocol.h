#pragma once
// The parameter and time exchanges: request payload in, reply payload out (services/PROTOCOL.md).
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <vector>

#include "services/params/param_store.h"

namespace paramsvc {

inline constexpr size_t kParamRequestSize = 196;
inline constexpr uint16_t kParamCommand = 1;
inline constexpr uint16_t kReplyCommand = 0x1001;
inline constexpr uint16_t kNoSuchParameter = 0x1002;
// The longest value answered (a value is text for a setting, never a document).
inline constexpr size_t kMaxValue = 4096;

// Nothing when the payload is no parameter request (the connection is closed).
std::optional<std::vector<uint8_t>> handleParamRequest(ParamStore& store, std::span<const uint8_t> payload);
// The server time record for `now` in the service's local time zone.
std::optional<std::vector<uint8_t>> handleTimeRequest(std::span<const uint8_t> payload, std::time_t now);

}  // namespace paramsvc
