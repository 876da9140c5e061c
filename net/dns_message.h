#pragma once
// DNS messages of the own resolver route (RFC 1035): the query for an A record and the reading of
// the answer. Answers come from the network, so the reader trusts nothing in them: every count,
// length and compression pointer is checked against the bytes received, and a message that does
// not hold together is refused as a whole.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The name in label form: each dot-separated label prefixed by its length, a zero byte at the end.
// False for an empty name or label, a label over 63 bytes or a name over 255 bytes.
bool ParseDomainName(const std::string& name, std::vector<uint8_t>* out);

// A query with the given id, recursion desired, one question: the name, type A, class IN.
// Empty when the name cannot be put in label form.
std::vector<uint8_t> BuildDnsQuery(uint16_t id, const std::string& name);

enum class DnsAnswer {
  Ok,         // at least one IPv4 address
  WrongId,    // not the answer to our query (ignore it)
  Refused,    // the resolver refused (rcode 5)
  Failed,     // another error code, or a well-formed answer without any address
  Malformed,  // does not hold together; nothing in it is used
};

// Reads an answer to the query with expectedId; on Ok, *addresses (network order) holds every
// type-A address in answer order.
DnsAnswer AnalyseDNSData(const uint8_t* data, size_t length, uint16_t expectedId, std::vector<uint32_t>* addresses);

// Steps over the name at *pos: labels up to a zero byte, or ending in a two-byte compression
// pointer. The pointers are followed to check the name they point at: they must point before the
// place they stand and the whole name must stay within 255 bytes, so loops cannot occur. False
// when the name runs past the data or breaks these rules.
bool SkipDotted(const uint8_t* data, size_t length, size_t* pos);
