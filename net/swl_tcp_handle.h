#pragma once
// Handles of open sockets. A handle owns its descriptor; Release() closes it and deletes the
// handle (handles are made with new by the connect functions). SWL_TCP_HandlePtr releases on
// scope exit.
//
// Time-outs of SendAll and RecvAll bound the silence: each chunk that moves restarts them. A
// deadline, when given, also bounds the whole call, so a peer that trickles a byte now and then
// cannot hold the caller past it. Once SWL_AbortAll (net/swl_socket.h) is called, every call
// here fails at once, waits under way included, and the handle is broken.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "net/swl_clock.h"

class CSWL_Sock_Handle {
 public:
  enum Kind { kTcp = 1, kUdp = 2 };

  CSWL_Sock_Handle(int fd, Kind kind) : fd_(fd), kind_(kind) {}
  CSWL_Sock_Handle(const CSWL_Sock_Handle&) = delete;
  CSWL_Sock_Handle& operator=(const CSWL_Sock_Handle&) = delete;

  // The local address (network order) and port (host order); 0 on success, -1 otherwise.
  virtual int GetSockName(uint32_t* addressNet, int* port) const;
  // The local address as "a.b.c.d:port".
  virtual int GetSockName(std::string* text) const;
  // Closes the socket and deletes the handle.
  virtual void Release();
  virtual int HandleEvent() { return 0; }
  virtual ~CSWL_Sock_Handle();

  int fd() const { return fd_; }
  Kind kind() const { return kind_; }

 protected:
  int fd_;
  Kind kind_;
};

class CSWL_TCP_Handle : public CSWL_Sock_Handle {
 public:
  enum Status { kNotConnected = 0, kConnected = 1 };

  // Takes a connected, non-blocking descriptor.
  explicit CSWL_TCP_Handle(int fd) : CSWL_Sock_Handle(fd, kTcp), status_(kConnected) {}

  // Shuts the connection down both ways when connected, closes and deletes the handle.
  void Release() override;
  int HandleEvent() override { return 0; }

  // One non-blocking send: bytes sent, 0 when it would have to wait, -1 on an error (which marks
  // the handle broken).
  virtual int Send(const void* data, size_t length);
  // Sends everything: answers length, fewer when timeoutMs (0: none) of silence or the deadline
  // passed, -1 on an error or when the handle is broken (then nothing is sent).
  virtual int SendAll(const void* data, size_t length, unsigned int timeoutMs,
                      SWL_Deadline deadline = SWL_Deadline::none());
  // One non-blocking receive: bytes received, 0 when nothing is there, -1 when the peer closed or
  // on an error (or when the handle is broken).
  virtual int Recv(void* buffer, size_t length);
  // Receives length bytes: answers length, fewer when timeoutMs (0: none) of silence or the
  // deadline passed or on an error, -1 when the peer closed or the library was aborted.
  virtual int RecvAll(void* buffer, size_t length, unsigned int timeoutMs,
                      SWL_Deadline deadline = SWL_Deadline::none());
  // The peer's address (network order) and port (host order), or as text; 0 on success.
  virtual int GetPeerName(uint32_t* addressNet, int* port) const;
  virtual int GetPeerName(std::string* text) const;

  bool broken() const { return broken_; }
  int status() const { return status_; }

 protected:
  ~CSWL_TCP_Handle() override = default;

 private:
  int status_;
  bool broken_ = false;
};

struct SWL_HandleRelease {
  void operator()(CSWL_Sock_Handle* h) const {
    if (h) h->Release();
  }
};
using SWL_TCP_HandlePtr = std::unique_ptr<CSWL_TCP_Handle, SWL_HandleRelease>;
