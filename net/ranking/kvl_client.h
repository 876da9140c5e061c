#pragma once
// One request and its reply over a fresh TCP connection, in length-prefixed scrambled frames.
//
// Every wait is bounded twice: the silence between chunks (the time-outs of each step) and the
// whole exchange (an overall deadline from the settings), so a server that trickles a byte now
// and then cannot hold the caller. A reply whose length prefix is zero, negative or above the cap
// of the settings is no reply, and nothing is allocated for it.
//
// A client's operations hold its recursive lock; one client belongs to one exchange.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "net/swl_clock.h"
#include "net/swl_tcp_handle.h"

namespace kvlrank {

struct KvlClientLimits {
  uint32_t key = 0;
  int32_t maxReply = 1 << 20;
  unsigned int deadlineMs = 15000;
  std::string fallbackAddress;  // used when the server's name does not resolve
  // The limits in the app's settings.
  static KvlClientLimits fromSettings();
};

class KVLClient {
 public:
  // Resolves the server once and connects at once (5 s).
  KVLClient(std::string name, int port);
  KVLClient(std::string name, int port, KvlClientLimits limits);
  ~KVLClient();
  KVLClient(const KVLClient&) = delete;
  KVLClient& operator=(const KVLClient&) = delete;

  // Connects again when not connected.
  bool Connect();
  bool Connected() const;
  // Scrambles data in place and sends its length and the data; false on a short send (the
  // connection is then marked broken).
  bool SendAllData(uint8_t* data, int n);
  // The reply's payload length (out filled and unscrambled), 0 when nothing arrived within
  // timeoutMs, -1 on a partial, refused or short reply (the connection is marked broken).
  int RecvAllData(std::vector<uint8_t>& out, unsigned int timeoutMs);
  // Sends a copy of data and receives its reply; true when a reply of at least one byte came.
  bool SendAndRecv(const void* data, int n, std::vector<uint8_t>& reply);

  const std::string& address() const { return address_; }

 private:
  void disconnect();

  std::string name_;
  int port_;
  KvlClientLimits limits_;
  SWL_Deadline deadline_;
  std::string address_;  // dotted, resolved once
  SWL_TCP_HandlePtr handle_;
  bool connected_ = false;
  mutable std::recursive_mutex lock_;
};

}  // namespace kvlrank
