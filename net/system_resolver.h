#pragma once
// The system resolver's IPv4 answers. A name whose canonical name (the alias of the answer) starts
// with kAliasMarker followed by four hexadecimal digits carries its address encoded: each byte
// goes through the substitution table those digits choose.
#include <cstdint>
#include <string>

inline constexpr const char* kAliasMarker = "xq";

// The table of a key: byte e stands for ((e ^ low byte of key) * 167 + high byte of key) mod 256.
// 167 is odd, so every key gives a rearrangement of the 256 byte values.
uint8_t SWL_AliasSubstitute(uint16_t key, uint8_t encoded);
// Translates *addressNet in place when alias is an encoded one; answers whether it was.
bool SWL_DecodeAliasAddress(const std::string& alias, uint32_t* addressNet);

// The system resolver's first IPv4 address of name (network order), alias decoding applied; 0 when
// none.
uint32_t SWL_SystemResolve4(const std::string& name);
// A dotted address as itself, else the system resolver's first address; 0 when none.
uint32_t SWL_Gethostbyname3(const std::string& name);
