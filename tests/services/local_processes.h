#pragma once
// Real servers for the service tests, on 127.0.0.1 with free ports, stopped when the object goes:
// redis-server from the system, and our own tessera-server from the build tree.
#include <netinet/in.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testsvc {

// A port nothing listens on right now.
inline int freePort() {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(s);
  return ntohs(a.sin_port);
}

inline bool canConnect(int port) {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return ok;
}

// A child process with its standard output on a pipe; killed and reaped on destruction.
class Child {
 public:
  // errPath: a file for the child's standard error ("" keeps the test's own).
  explicit Child(const std::vector<std::string>& argv, const std::string& errPath = "") {
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    if (!errPath.empty()) posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    if (posix_spawnp(&pid_, args[0], &fa, nullptr, args.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    ::close(out[1]);
    out_ = out[0];
  }
  // The exit status once the child ended within the time (then it is reaped); -1 otherwise.
  int waitExit(int timeoutMs) {
    for (int i = 0; pid_ > 0 && i < timeoutMs / 10 + 1; ++i) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }
  ~Child() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    if (out_ >= 0) ::close(out_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  void signal(int sig) { if (pid_ > 0) ::kill(pid_, sig); }
  // One line of standard output, or "" when none comes within the time.
  std::string readLine(int timeoutMs = 5000) {
    std::string line;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < until) {
      pollfd p{out_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      char c;
      if (::read(out_, &c, 1) != 1) break;
      if (c == '\n') return line;
      line += c;
    }
    return "";
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
};

// redis-server on a free port (or the one given) with nothing saved to disk.
class LocalRedis {
 public:
  explicit LocalRedis(int port = 0) : port_(port > 0 ? port : freePort()), child_({"redis-server", "--port", std::to_string(port_), "--bind", "127.0.0.1",
                                            "--save", "", "--appendonly", "no", "--daemonize", "no",
                                            "--loglevel", "warning"}) {
    for (int i = 0; i < 1000 && !canConnect(port_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~LocalRedis() { child_.signal(SIGCONT); }
  int port() const { return port_; }
  bool up() const { return canConnect(port_); }
  // Stops and continues the server as SIGSTOP and SIGCONT do: it holds its connections and
  // answers nothing meanwhile.
  void pause() { child_.signal(SIGSTOP); }
  void resume() { child_.signal(SIGCONT); }

 private:
  int port_;
  Child child_;
};

// The standard output of a command run to its end.
inline std::string commandOutput(const std::string& command) {
  std::string out;
  if (FILE* f = ::popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    ::pclose(f);
  }
  return out;
}

// A Redis Cluster of three masters with a replica each, on loopback ports, nothing saved but the
// nodes' own configuration in a folder of its own. ready() once every slot is served.
class LocalCluster {
 public:
  static constexpr int kNodes = 6;

  LocalCluster() {
    dir_ = std::filesystem::temp_directory_path() / ("tessera-cluster-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // Ports and bus ports the kernel picks, at random over its range: ports counted up from a
    // fixed start repeat across test programs that run at once, and a node that finds a port of
    // another program's cluster (or one that cluster still dials for a node it lost) joins it.
    std::vector<int> taken;
    auto fresh = [&taken] {
      int p = freePort();
      while (std::find(taken.begin(), taken.end(), p) != taken.end()) p = freePort();
      taken.push_back(p);
      return p;
    };
    for (int i = 0; i < kNodes; ++i) {
      const int port = fresh(), bus = fresh();
      ports_.push_back(port);
      // A folder per node: a replica writes the snapshot it receives to dump.rdb in its folder and
      // then loads that file, so in a shared folder two replicas syncing at once can load each
      // other's data and still report the offsets of their own master.
      const auto nodeDir = dir_ / std::to_string(port);
      std::filesystem::create_directories(nodeDir);
      nodes_.push_back(std::make_unique<Child>(std::vector<std::string>{
          "redis-server", "--port", std::to_string(port), "--bind", "127.0.0.1", "--cluster-enabled", "yes",
          "--cluster-port", std::to_string(bus), "--cluster-config-file", (nodeDir / "nodes.conf").string(),
          "--cluster-node-timeout", "1000", "--dir",
          nodeDir.string(), "--save", "", "--appendonly", "no", "--daemonize", "no", "--loglevel", "warning"}));
    }
    for (int port : ports_)
      for (int i = 0; i < 3000 && !canConnect(port); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string create = "redis-cli --cluster create";
    for (int port : ports_) create += " 127.0.0.1:" + std::to_string(port);
    create += " --cluster-replicas 1 --cluster-yes >/dev/null 2>&1";
    if (std::system(create.c_str()) != 0) return;
    // Every node must see every slot served, and every replica must have its master's snapshot
    // loaded (the first sync starts seconds after the replica attaches, so a test's first writes
    // would otherwise race it). A loaded machine may take a while.
    for (int i = 0; i < 900 && !ready_; ++i) {
      ready_ = true;
      int replicas = 0;
      for (int port : ports_) {
        const std::string at = "redis-cli -p " + std::to_string(port);
        // Exactly its own nodes: a node of another cluster that got in would serve or copy slots.
        const std::string cluster = commandOutput(at + " cluster info");
        if (cluster.find("cluster_state:ok") == std::string::npos ||
            cluster.find("cluster_known_nodes:" + std::to_string(kNodes) + "\r") == std::string::npos)
          ready_ = false;
        const std::string info = commandOutput(at + " info replication");
        if (info.find("role:slave") == std::string::npos) continue;
        ++replicas;
        if (info.find("master_link_status:up") == std::string::npos ||
            info.find("master_sync_in_progress:0") == std::string::npos)
          ready_ = false;
      }
      if (replicas != kNodes / 2) ready_ = false;
      if (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  ~LocalCluster() {
    nodes_.clear();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  bool ready() const { return ready_; }
  int anyPort() const { return ports_[0]; }
  const std::vector<int>& ports() const { return ports_; }
  // The port of the master that owns a key's slot, as a living node sees it now; 0 when none.
  int masterOf(const std::string& key) const {
    for (size_t n = 0; n < ports_.size(); ++n) {
      if (killed_[n]) continue;
      const std::string at = "redis-cli -p " + std::to_string(ports_[n]);
      const long slot = std::atol(commandOutput(at + " cluster keyslot '" + key + "'").c_str());
      // <id> <ip:port@bus> <flags> <master> <ping> <pong> <epoch> <link> <slots...>
      std::istringstream nodes(commandOutput(at + " cluster nodes"));
      for (std::string line; std::getline(nodes, line);) {
        std::istringstream f(line);
        std::string id, address, flags, master, ping, pong, epoch, link, range;
        f >> id >> address >> flags >> master >> ping >> pong >> epoch >> link;
        if (flags.find("master") == std::string::npos || flags.find("fail") != std::string::npos) continue;
        while (f >> range) {
          const long lo = std::atol(range.c_str());
          const size_t dash = range.find('-');
          const long hi = dash == std::string::npos ? lo : std::atol(range.c_str() + dash + 1);
          if (range[0] != '[' && lo <= slot && slot <= hi) return std::atoi(address.c_str() + address.find(':') + 1);
        }
      }
      return 0;
    }
    return 0;
  }
  // The ports of the replicas of the master on that port, as a living node sees it now.
  std::vector<int> replicasOf(int master) const {
    std::vector<int> out;
    for (size_t n = 0; n < ports_.size(); ++n) {
      if (killed_[n]) continue;
      std::string masterId;
      std::vector<std::pair<std::string, int>> replicas;  // (its master's id, its port)
      std::istringstream nodes(commandOutput("redis-cli -p " + std::to_string(ports_[n]) + " cluster nodes"));
      for (std::string line; std::getline(nodes, line);) {
        std::istringstream f(line);
        std::string id, address, flags, of;
        f >> id >> address >> flags >> of;
        const int port = std::atoi(address.c_str() + address.find(':') + 1);
        if (port == master) masterId = id;
        if (flags.find("slave") != std::string::npos) replicas.emplace_back(of, port);
      }
      for (const auto& [of, port] : replicas)
        if (of == masterId) out.push_back(port);
      return out;
    }
    return out;
  }
  // SIGKILL of the node on that port; returns once it has ended (its port is free then).
  void kill(int port) {
    for (size_t i = 0; i < ports_.size(); ++i)
      if (ports_[i] == port) {
        nodes_[i]->signal(SIGKILL);
        nodes_[i]->waitExit(30000);
        killed_[i] = true;
      }
  }

 private:
  std::filesystem::path dir_;
  std::vector<int> ports_;
  std::vector<std::unique_ptr<Child>> nodes_;
  std::vector<bool> killed_ = std::vector<bool>(kNodes, false);
  bool ready_ = false;
};

// tessera-server from the build tree on free ports.
class LocalServer {
 public:
  // before: a command that runs the service ("prlimit", "--nofile=200:200").
  explicit LocalServer(std::vector<std::string> extra = {}, std::vector<std::string> before = {}) {
    dir_ = std::filesystem::temp_directory_path() / ("tessera-svc-" + std::to_string(::getpid()) + "-" +
                                                    std::to_string(counter()++));
    std::filesystem::create_directories(dir_);
    std::vector<std::string> argv = {std::string(TESSERA_BINARY_DIR) + "/tessera-server", "--data-dir", dir_.string(),
                                     "--rank-port", "0", "--param-port", "0", "--time-port", "0",
                                     "--http-port", "0"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    argv.insert(argv.begin(), before.begin(), before.end());
    child_ = std::make_unique<Child>(argv, (dir_ / "stderr.log").string());
    // A sanitizer build on a loaded machine can take a while to start; the line ends the wait.
    const std::string line = child_->readLine(30000);
    std::sscanf(line.c_str(), "{\"rank_port\":%d,\"param_port\":%d,\"time_port\":%d,\"http_port\":%d}", &rank_,
                &param_, &time_, &http_);
  }
  ~LocalServer() {
    child_.reset();
    // The service's own messages (and a sanitizer's report) end up in the test's output.
    const std::string said = log();
    if (!said.empty()) std::fprintf(stderr, "%s", said.c_str());
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  int rankPort() const { return rank_; }
  int paramPort() const { return param_; }
  int timePort() const { return time_; }
  int httpPort() const { return http_; }
  // Where the HTTP service serves its static files from ("<data-dir>/content").
  std::filesystem::path contentDir() const { return dir_ / "content"; }
  const std::filesystem::path& dataDir() const { return dir_; }
  // What the service wrote to its standard error so far.
  std::string log() const { return commandOutput("cat '" + (dir_ / "stderr.log").string() + "'"); }
  void signal(int sig) { child_->signal(sig); }
  int waitExit(int timeoutMs) { return child_->waitExit(timeoutMs); }

 private:
  static int& counter() { static int n = 0; return n; }
  std::filesystem::path dir_;
  std::unique_ptr<Child> child_;
  int rank_ = 0, param_ = 0, time_ = 0, http_ = 0;
};

}  // namespace testsvc
