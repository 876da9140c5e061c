#pragma once
// Real peers for the network tests, all on 127.0.0.1 with free ports, started and stopped by the
// test that uses them: nginx and dnsmasq from Debian as child processes, and small TCP and UDP
// peers of our own on a thread for the behaviours those servers will not show on demand (a
// stall, a pause mid-answer, an answer from the wrong sender).
#include <sys/types.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

// A port nothing listens on right now (bound once to port 0 and closed again).
int freeTcpPort();
int freeUdpPort();
// A port free for both UDP and TCP (a DNS server listens on both), taken below the kernel's
// range for outgoing connections, so no connection of a busy machine takes its TCP side before
// the server binds it.
int freeUdpAndTcpPort();

// A fresh directory under the temporary folder, removed with everything in it on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  // Writes a file below the directory (parents made), readable by everyone.
  void write(const std::string& relative, const std::string& content) const;

 private:
  std::string path_;
};

// A child process that is stopped (TERM, then KILL after a second) when the object goes.
class ChildProcess {
 public:
  ~ChildProcess() { stop(); }
  // Standard output and error go to logPath.
  bool start(const std::vector<std::string>& argv, const std::string& logPath);
  void stop();
  // Whether it still runs (reaps it when it has ended).
  bool alive();

 private:
  pid_t pid_ = -1;
};

// nginx serving root/ with the given server-block lines (locations) on a free port.
class Nginx {
 public:
  // false (with the log in *why) when nginx did not come up within 5 s.
  bool start(const std::string& serverLines, std::string* why = nullptr);
  int port() const { return port_; }
  std::string url(const std::string& path) const;
  const TempDir& dir() const { return dir_; }

 private:
  bool startOnce(const std::string& serverLines, std::string* why);

  TempDir dir_;
  ChildProcess process_;
  int port_ = 0;
};

// dnsmasq answering only from its own lines ("address=/name/1.2.3.4"), without upstream servers,
// hosts file or system configuration, on a free UDP port.
class Dnsmasq {
 public:
  bool start(const std::vector<std::string>& lines, const std::string& readyName, std::string* why = nullptr);
  int port() const { return port_; }

 private:
  bool startOnce(const std::vector<std::string>& lines, const std::string& readyName, std::string* why);
  TempDir dir_;
  ChildProcess process_;
  int port_ = 0;
};

// A TCP listener whose thread serves each accepted connection with script(fd). Scripts pause with
// pause(), which returns early once the peer is being stopped.
class TcpPeer {
 public:
  using Script = std::function<void(int fd, TcpPeer& peer)>;
  explicit TcpPeer(Script script, bool accept = true);
  ~TcpPeer();
  int port() const { return port_; }
  // Sleeps up to ms; false when the peer is stopping.
  bool pause(int ms);
  // Bytes the scripts have read with readAll().
  std::string received() const;
  // Reads until the connection closes or the peer stops, into received().
  void readAll(int fd);
  // Writes all of data (blocking).
  static void writeAll(int fd, const std::string& data);

 private:
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::string received_;
  std::thread thread_;
};

// A UDP socket of the test's own on a free port; handler gets each datagram with its sender and
// answers with reply(bytes) to that sender, or from another socket with replyFromElsewhere.
class UdpPeer {
 public:
  struct Datagram {
    std::string bytes;
    std::function<void(const std::string&)> reply;
    std::function<void(const std::string&)> replyFromElsewhere;
  };
  using Handler = std::function<void(const Datagram&)>;
  explicit UdpPeer(Handler handler);
  ~UdpPeer();
  int port() const { return port_; }
  int datagrams() const { return count_.load(); }

 private:
  int fd_ = -1;
  int otherFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> count_{0};
  std::thread thread_;
};

// A DNS answer to query (same id and question) with the given A records and rcode.
std::string dnsAnswerFor(const std::string& query, const std::vector<std::string>& addresses, int rcode = 0);

}  // namespace nettest
