#include "tests/net/local_servers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace nettest {

namespace fs = std::filesystem;

namespace {
sockaddr_in loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// Binds to port 0, so the kernel picks a free port, which getsockname reads back. Returns -1 on
// failure and leaves *port alone. SOCK_CLOEXEC keeps the socket out of the servers started by fork
// and exec.
int boundSocket(int type, int* port) {
  const int fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a = loopback(0);
  socklen_t len = sizeof a;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    close(fd);
    return -1;
  }
  *port = ntohs(a.sin_port);
  return fd;
}

// Closes the socket again so that a server can bind the port, which is thus free but not reserved.
// Gives 0 when no socket could be bound.
int freePort(int type) {
  int port = 0;
  const int fd = boundSocket(type, &port);
  if (fd >= 0) close(fd);
  return port;
}

bool tcpAccepts(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a = loopback(port);
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return ok;
}

// A file that cannot be opened reads as an empty string, so a missing log does not disturb an
// error report.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Checks every 20 ms and once more after the deadline, so a condition that came true during the
// last sleep still counts.
template <typename Pred>
bool waitUntil(Pred pred, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return pred();
}
}  // namespace

int freeTcpPort() { return freePort(SOCK_STREAM); }
int freeUdpPort() { return freePort(SOCK_DGRAM); }

namespace {
bool bindsAt(int type, int port) {
  const int fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in a = loopback(port);
  const bool ok = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return ok;
}

// The lowest port the kernel hands out for outgoing connections.
int ephemeralLow() {
  std::ifstream in("/proc/sys/net/ipv4/ip_local_port_range");
  int low = 0;
  return in >> low ? low : 0;
}
}  // namespace

int freeUdpAndTcpPort() {
  const int low = ephemeralLow();
  if (low >= 12000) {
    std::random_device seed;
    std::mt19937 pick(seed());
    std::uniform_int_distribution<int> below(10000, low - 1);
    for (int i = 0; i < 200; ++i) {
      const int port = below(pick);
      if (bindsAt(SOCK_DGRAM, port) && bindsAt(SOCK_STREAM, port)) return port;
    }
  }
  for (int i = 0; i < 200; ++i) {
    const int port = freeUdpPort();
    if (port > 0 && bindsAt(SOCK_STREAM, port)) return port;
  }
  return freeUdpPort();
}

TempDir::TempDir() {
  std::string templ = (fs::temp_directory_path() / "tessera-net-XXXXXX").string();
  // mkdtemp replaces the X's in place and creates the directory for its owner only. If it fails,
  // path_ stays empty and the destructor removes nothing.
  if (mkdtemp(templ.data()) != nullptr) {
    path_ = templ;
    // nginx's workers drop to an unprivileged user when started as root: they must read it.
    chmod(path_.c_str(), 0755);
  }
}

TempDir::~TempDir() {
  // With an error code remove_all reports failures there instead of throwing out of the
  // destructor.
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

void TempDir::write(const std::string& relative, const std::string& content) const {
  const fs::path p = fs::path(path_) / relative;
  fs::create_directories(p.parent_path());
  // Climbs from the file's directory to just below the temporary one, comparing path lengths: for
  // www/r/x it opens www/r and then www, whatever the umask took away.
  for (fs::path d = p.parent_path(); d.string().size() > path_.size(); d = d.parent_path()) chmod(d.c_str(), 0755);
  std::ofstream(p, std::ios::binary) << content;
  chmod(p.c_str(), 0644);
}

bool ChildProcess::start(const std::vector<std::string>& argv, const std::string& logPath) {
  stop();
  // The pointer list is built before the fork, so the child need not allocate memory. It points
  // into argv, which outlives the exec call, and execvp needs the null at its end.
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log >= 0) {
      // Output and errors both go to the log, which startOnce reads to explain a failed start.
      dup2(log, 1);
      dup2(log, 2);
    }
    execvp(args[0], args.data());
    // Reached only when exec failed. _exit skips the exit handlers and stream buffers copied from
    // the test process. The parent has already returned true, so callers learn of this through
    // alive().
    _exit(127);
  }
  pid_ = pid;
  return true;
}

bool ChildProcess::alive() {
  if (pid_ <= 0) return false;
  // With WNOHANG waitpid gives 0 while the child runs and its pid once it has ended. That call
  // also reaps it, so pid_ is cleared: the system may reuse the number, and stop() must not signal
  // a stranger.
  if (waitpid(pid_, nullptr, WNOHANG) != pid_) return true;
  pid_ = -1;
  return false;
}

void ChildProcess::stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // SIGTERM gets one second, then SIGKILL follows. The check reaps the child when it succeeds, and
  // waitUntil returns at once then, so it is not waited for twice.
  bool gone = waitUntil([&] { return waitpid(pid_, nullptr, WNOHANG) == pid_; }, 1000);
  if (!gone) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
}

// A port found free can be taken by another test before the server binds it: a server that does
// not come up is tried again on another port.
constexpr int kStartAttempts = 3;

bool Nginx::start(const std::string& serverLines, std::string* why) {
  for (int i = 0; i < kStartAttempts; ++i)
    if (startOnce(serverLines, why)) return true;
  return false;
}

bool Nginx::startOnce(const std::string& serverLines, std::string* why) {
  const std::string d = dir_.path();
  // The old process goes first, since the port and the configuration file are about to be
  // replaced.
  process_.stop();
  port_ = freeTcpPort();
  std::ostringstream conf;
  // "daemon off" keeps nginx the direct child, so the signals of stop() reach it. The pid, log and
  // temporary paths all lie in the test's directory, so no system directory has to be writable.
  conf << "worker_processes 1;\ndaemon off;\npid " << d << "/nginx.pid;\nerror_log " << d << "/error.log warn;\n"
       << "events { worker_connections 64; }\n"
       << "http {\n  access_log off;\n  default_type application/octet-stream;\n"
       << "  client_body_temp_path " << d << "/t_body;\n  proxy_temp_path " << d << "/t_proxy;\n"
       << "  fastcgi_temp_path " << d << "/t_fcgi;\n  uwsgi_temp_path " << d << "/t_uwsgi;\n"
       << "  scgi_temp_path " << d << "/t_scgi;\n"
       << "  server {\n    listen 127.0.0.1:" << port_ << ";\n    root " << d << "/www;\n" << serverLines
       << "\n  }\n}\n";
  dir_.write("nginx.conf", conf.str());
  // Creates www, so the document root exists even if a test wrote no file.
  dir_.write("www/.keep", "");
  // The wait ends when nginx accepts or dies. The last alive() tells these apart, also when
  // another process has taken the port and accepts in its place.
  const bool ok = process_.start({"nginx", "-p", d, "-c", d + "/nginx.conf", "-e", d + "/error.log"}, d + "/out.log") &&
                  waitUntil([&] { return !process_.alive() || tcpAccepts(port_); }, 5000) && process_.alive();
  if (!ok && why) *why = readFile(d + "/out.log") + readFile(d + "/error.log");
  return ok;
}

std::string Nginx::url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

namespace {
// A query of the plain form our own resolver sends, to see dnsmasq answer at all.
bool dnsAnswers(int port, const std::string& name) {
  // DNS header: id 0x1234, recursion desired, one question. The explicit length keeps the zero
  // bytes, at which a C string would end.
  std::string q("\x12\x34\x01\x00\x00\x01\x00\x00\x00\x00\x00\x00", 12);
  size_t start = 0;
  while (start <= name.size()) {
    size_t dot = name.find('.', start);
    if (dot == std::string::npos) dot = name.size();
    // Each label is its length and then its text: "a.bc" becomes 1 a 2 bc. The zero that ends the
    // name is the first byte appended after the loop, followed by type A and class IN.
    q.push_back(char(dot - start));
    q += name.substr(start, dot - start);
    start = dot + 1;
  }
  q += std::string("\x00\x00\x01\x00\x01", 5);
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in a = loopback(port);
  sendto(fd, q.data(), q.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
  pollfd p{fd, POLLIN, 0};
  // Any reply within 200 ms counts and its content is not read. A lost datagram does no harm, as
  // waitUntil asks again.
  const bool ok = poll(&p, 1, 200) == 1;
  close(fd);
  return ok;
}
}  // namespace

bool Dnsmasq::start(const std::vector<std::string>& lines, const std::string& readyName, std::string* why) {
  for (int i = 0; i < kStartAttempts; ++i)
    if (startOnce(lines, readyName, why)) return true;
  return false;
}

bool Dnsmasq::startOnce(const std::vector<std::string>& lines, const std::string& readyName, std::string* why) {
  const std::string d = dir_.path();
  process_.stop();
  port_ = freeUdpAndTcpPort();
  std::vector<std::string> argv = {"dnsmasq", "--keep-in-foreground", "--conf-file=/dev/null", "--no-resolv",
                                   "--no-hosts", "--no-poll", "--pid-file", "--bind-interfaces",
                                   "--listen-address=127.0.0.1", "--port=" + std::to_string(port_),
                                   "--log-facility=-"};
  // As root it would switch to a user of its own; it needs no rights beyond the test's.
  if (getuid() == 0) argv.push_back("--user=root");
  for (const auto& l : lines) argv.push_back("--" + l);
  const bool ok = process_.start(argv, d + "/out.log") && waitUntil([&] { return !process_.alive() || dnsAnswers(port_, readyName); }, 5000) &&
                  process_.alive();
  if (!ok && why) *why = readFile(d + "/out.log");
  return ok;
}

TcpPeer::TcpPeer(Script script, bool accept) {
  listenFd_ = boundSocket(SOCK_STREAM, &port_);
  // A listener that never accepts, with its one-place queue taken, lets no further connect finish.
  listen(listenFd_, accept ? 16 : 0);
  // No thread is started in this case, so the script never runs and the destructor has nothing to
  // join.
  if (!accept) return;
  thread_ = std::thread([this, script] {
    // poll wakes every 50 ms to look at the stop flag, where a bare accept could block for good.
    // The script runs on this same thread, so connections are served one after another and later
    // ones wait in the queue.
    while (!stop_) {
      pollfd p{listenFd_, POLLIN, 0};
      if (poll(&p, 1, 50) != 1) continue;
      const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      script(fd, *this);
      // The loop closes the connection after the script, so a script must not close it itself.
      close(fd);
    }
  });
}

TcpPeer::~TcpPeer() {
  stop_ = true;
  // Joined before the close, because the thread polls listenFd_. A script ends soon only if it
  // uses pause() or readAll(), which watch the flag.
  if (thread_.joinable()) thread_.join();
  if (listenFd_ >= 0) close(listenFd_);
}

// Sleeps in steps of 5 ms and returns false as soon as the peer is being destroyed, so a script
// can leave early.
bool TcpPeer::pause(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    if (stop_) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return !stop_;
}

std::string TcpPeer::received() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

// Collects bytes until the client closes, an error occurs or the peer stops. The lock is held only
// for the append, so received() can be called from the test's thread meanwhile.
void TcpPeer::readAll(int fd) {
  char buf[4096];
  while (!stop_) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 20) != 1) continue;
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    received_.append(buf, size_t(n));
  }
}

void TcpPeer::writeAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that has
    // gone away into an error; otherwise SIGPIPE would end the whole test program.
    const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += size_t(n);
  }
}

UdpPeer::UdpPeer(Handler handler) {
  fd_ = boundSocket(SOCK_DGRAM, &port_);
  int otherPort = 0;
  // A second socket with a different port, so a test can send a reply that does not come from the
  // address that was asked.
  otherFd_ = boundSocket(SOCK_DGRAM, &otherPort);
  thread_ = std::thread([this, handler] {
    char buf[2048];
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 50) != 1) continue;
      sockaddr_in from{};
      socklen_t len = sizeof from;
      const ssize_t n = recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
      if (n < 0) continue;
      ++count_;
      Datagram d;
      d.bytes.assign(buf, size_t(n));
      // The sender's address is captured by value, so a reply may be sent after the handler has
      // returned, but not after this peer is gone.
      d.reply = [this, from](const std::string& bytes) {
        sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&from), sizeof from);
      };
      d.replyFromElsewhere = [this, from](const std::string& bytes) {
        sendto(otherFd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&from), sizeof from);
      };
      handler(d);
    }
  });
}

UdpPeer::~UdpPeer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  close(fd_);
  close(otherFd_);
}

std::string dnsAnswerFor(const std::string& query, const std::vector<std::string>& addresses, int rcode) {
  // A DNS header is 12 bytes; anything shorter gets no answer.
  if (query.size() < 12) return {};
  // The copy keeps the id and the question, by which the asker recognises its answer. The records
  // are appended right behind, so the query must end with its question.
  std::string a = query;
  a[2] = char(0x81);  // an answer, recursion desired
  // Recursion available, plus the result code in the low four bits: code 3 gives 0x83.
  a[3] = char(0x80 | (rcode & 0x0f));
  // The answer count is big-endian: two addresses give the bytes 0 and 2.
  a[6] = char(addresses.size() >> 8);
  a[7] = char(addresses.size() & 0xff);
  for (const auto& text : addresses) {
    in_addr ip{};
    inet_pton(AF_INET, text.c_str(), &ip);
    // 0xC00C points back to the name at offset 12, just after the header. Then come type A, class
    // IN, a lifetime of 60 s and the length 4. inet_pton already wrote the address in network
    // order.
    a += std::string("\xc0\x0c\x00\x01\x00\x01\x00\x00\x00\x3c\x00\x04", 12);
    a.append(reinterpret_cast<const char*>(&ip), 4);
  }
  return a;
}

}  // namespace nettest
