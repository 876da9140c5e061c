#pragma once
// Name resolution that races the system resolver against an HTTP look-up. The HTTP side fetches
// "<object>.dat" under the "http_resolver_url" setting on a thread of its own (see
// platform/settings.h for the object name and the answer's form); its answer wins when it comes
// in time and is an acceptable address.
//
// The caller waits for the system answer, then, while less than 2.5 s have passed, up to 1 s more
// for the HTTP answer. A look-up thread that is still running then is left to finish on its own:
// the record the two share is reference-counted, so whichever side is done with it last frees it,
// and neither ever reads it after that.
#include <cstdint>
#include <string>

// Timing of the race, in milliseconds.
inline constexpr unsigned int kHttpResolverRaceMs = 2500;
inline constexpr unsigned int kHttpResolverGraceMs = 1000;

// The object name of a host: every letter (lower-cased) and digit replaced through substitution
// (36 characters standing for a-z then 0-9), the rest kept, the whole reversed. Empty when the
// substitution is not 36 characters long.
std::string HttpResolverObjectName(const std::string& host, const std::string& substitution);
// The answer's form of a dotted address and back: each character of "0123456789." moved
// (shift + its position) places forward in that alphabet. Decoding ignores surrounding blanks
// and line ends and fails on any other character or on text that is no dotted address.
std::string HttpResolverEncodeAddress(const std::string& dotted, int shift);
bool HttpResolverDecodeAddress(const std::string& body, int shift, uint32_t* addressNet);
// Whether an HTTP answer may be used: never 0.0.0.0/8 or the broadcast address; loopback
// (127.0.0.0/8) only when local answers are allowed.
bool HttpResolverAcceptable(uint32_t addressNet, bool allowLocal);

// The IPv4 address of name (network order), 0 when none; a dotted address answers itself.
uint32_t SWL_Gethostbyname4(const std::string& name);
// The same as dotted text: 0 when found, -1 when not.
int SWL_Gethostbyname4(const std::string& name, std::string* text);

// For tests: the look-up threads still running and the shared records not yet freed.
int SWL_HttpResolverThreadsRunning();
int SWL_HttpResolverRecordsAlive();
