/*
 * Checks a request's size and fixed header bytes before reading further, and answers nothing on a
 * mismatch. Parameter requests are then looked up in the ParamStore, while time requests need only
 * the clock value passed in.
 */
#include "services/params/param_protocol.h"

#include <cstring>

#include "net/frame/kvl_frame.h"

namespace paramsvc {

std::optional<std::vector<uint8_t>> handleParamRequest(ParamStore& store, std::span<const uint8_t> payload) {
  if (payload.size() != kParamRequestSize || payload[1] != 1 || kvlframe::getU16(&payload[2]) != kParamCommand)
    return std::nullopt;
  const std::string package = kvlframe::getText(&payload[4], 64);
  const std::string name = kvlframe::getText(&payload[68], 128);
  const auto value = store.value(package, name);
  const size_t n = value ? std::min(value->size(), kMaxValue) : 0;
  // Four header bytes, the value cut to kMaxValue and a closing zero: the value "2" makes 6 bytes.
  // A missing parameter looks like an empty value except for its command.
  std::vector<uint8_t> out(4 + n + 1, 0);
  out[1] = 1;
  kvlframe::putU16(&out[2], value ? kReplyCommand : kNoSuchParameter);
  if (n) std::memcpy(&out[4], value->data(), n);
  return out;
}

std::optional<std::vector<uint8_t>> handleTimeRequest(std::span<const uint8_t> payload, std::time_t now) {
  if (payload.size() != 4 || payload[0] != 1 || payload[1] != 1 || kvlframe::getU16(&payload[2]) != kReplyCommand)
    return std::nullopt;
  std::tm t{};
  localtime_r(&now, &t);
  // std::tm counts months, weekdays and year days from 0 and years from 1900; the record sends
  // January and Sunday as 1 and the year in full.
  const int32_t fields[9] = {t.tm_sec, t.tm_min, t.tm_hour, t.tm_mday, t.tm_mon + 1,
                             t.tm_year + 1900, t.tm_wday + 1, t.tm_yday + 1, t.tm_isdst};
  std::vector<uint8_t> out(4 + sizeof(fields));
  out[0] = 1;
  out[1] = 1;
  kvlframe::putU16(&out[2], kReplyCommand);
  for (int i = 0; i < 9; ++i) kvlframe::putI32(&out[4 + 4 * i], fields[i]);
  return out;
}

}  // namespace paramsvc
