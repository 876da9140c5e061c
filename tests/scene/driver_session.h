#pragma once
// Talks to build/tessera over a pipe: starts it with --headless --script - and a fresh data
// directory, sends one driver command at a time and reads its one line of JSON answer.
//
//   DriverSession app;                       // or DriverSession app({"--locale", "ja_JP"});
//   auto r = app.send("tap 360 590");        // rapidjson::Document of the answer
//   EXPECT_TRUE(r["ok"].GetBool());
//   EXPECT_EQ(app.finish(), 0);              // closes the input, waits, exit status
//
// Header-only so every test folder can use it; the binary is TESSERA_BINARY_DIR "/tessera".
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessera_test {

class DriverSession {
 public:
  // extraArgs go after the standard ones; dataDir empty: a new temporary directory (removed at
  // the end unless keepDataDir()).
  explicit DriverSession(std::vector<std::string> extraArgs = {}, std::string dataDir = "",
                         int answerTimeoutMs = 120000)
      : timeoutMs_(answerTimeoutMs) {
    signal(SIGPIPE, SIG_IGN);  // an app that died must fail the test, not kill it
    if (dataDir.empty()) {
      std::string tmpl = (std::filesystem::temp_directory_path() / "tessera-driver-XXXXXX").string();
      std::vector<char> buf(tmpl.begin(), tmpl.end());
      buf.push_back(0);
      if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
      dataDir_ = buf.data();
      ownDir_ = true;
    } else {
      dataDir_ = dataDir;
    }
    std::vector<std::string> args = {binary(), "--headless", "--script", "-", "--data-dir", dataDir_};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    int in[2], out[2];
    // Close-on-exec: an app started later by the same test must not hold this one's pipes open
    // (the standard input and output made from them with dup2 stay open in the child).
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[0]);
      close(in[1]);
      close(out[0]);
      close(out[1]);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    toApp_ = fdopen(in[1], "w");
    fromApp_ = out[0];
  }

  ~DriverSession() {
    if (pid_ > 0) {
      closeInput();
      int status = 0;
      // Give it a moment to finish on its own, then stop it.
      for (int i = 0; i < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++i) usleep(20000);
      if (waitpid(pid_, &status, WNOHANG) == 0) {
        ::kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
      }
    }
    if (fromApp_ >= 0) close(fromApp_);
    if (ownDir_ && !keep_) {
      std::error_code ec;
      std::filesystem::remove_all(dataDir_, ec);
    }
  }

  DriverSession(const DriverSession&) = delete;
  DriverSession& operator=(const DriverSession&) = delete;

  static std::string binary() { return std::string(TESSERA_BINARY_DIR) + "/tessera"; }
  const std::string& dataDir() const { return dataDir_; }
  void keepDataDir() { keep_ = true; }

  // The answer line as it came (empty when the app ended or did not answer in time).
  std::string sendRaw(const std::string& command) {
    if (!sendOnly(command)) return "";
    return readLine();
  }

  // A line that gets no answer (a comment, a blank line).
  bool sendOnly(const std::string& line) {
    if (!toApp_) return false;
    fputs(line.c_str(), toApp_);
    fputc('\n', toApp_);
    fflush(toApp_);
    return true;
  }

  // The answer parsed; {"ok":false,"error":"no answer"} style document when none came.
  rapidjson::Document send(const std::string& command) {
    std::string line = sendRaw(command);
    rapidjson::Document d;
    d.Parse(line.c_str());
    if (d.HasParseError() || !d.IsObject()) {
      d.Parse("{\"ok\":false,\"error\":\"no valid answer\"}");
      d.AddMember("line", rapidjson::Value(line.c_str(), d.GetAllocator()), d.GetAllocator());
    }
    return d;
  }

  // The answer, expected to be ok (a failure names the command and the answer).
  rapidjson::Document ok(const std::string& command) {
    rapidjson::Document d = send(command);
    EXPECT_TRUE(d.IsObject() && d.HasMember("ok") && d["ok"].GetBool()) << command << ": " << toJson(d);
    return d;
  }
  // The node of that name without children; a null value when absent.
  rapidjson::Document findNode(const std::string& name) {
    rapidjson::Document d = ok("find " + name);
    rapidjson::Document out;
    if (d.HasMember("found") && d["found"].IsObject()) out.CopyFrom(d["found"], out.GetAllocator());
    return out;
  }
  // A key-value store value, or def / false when absent or of another type.
  int kvInt(const std::string& key, int def = -999) {
    rapidjson::Document d = send("kv " + key);
    return d.HasMember("value") && d["value"].IsInt() ? d["value"].GetInt() : def;
  }
  bool kvBool(const std::string& key) {
    rapidjson::Document d = send("kv " + key);
    return d.HasMember("value") && d["value"].IsBool() && d["value"].GetBool();
  }

  // Closes the input, waits for the end, returns the exit status (-1 when killed).
  int finish() {
    closeInput();
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return -1;
  }

  // Closes the input and waits up to ms (real time) for the end: the exit status, -1 when killed,
  // -2 when it still runs (the destructor then stops it).
  int finishWithin(int ms) {
    closeInput();
    int status = 0;
    for (int waited = 0; pid_ > 0; waited += 10) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      if (waited >= ms) return -2;
      usleep(10000);
    }
    return -1;
  }

  // Ends the app at once with SIGKILL, as a crash would, and waits for it.
  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

  // Everything the app wrote after the last answer (for a test that sends "quit").
  std::string readRest() {
    std::string all;
    for (std::string l = readLine(); !l.empty(); l = readLine()) all += l + "\n";
    return all;
  }

  static std::string toJson(const rapidjson::Value& v) {
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer> w(b);
    v.Accept(w);
    return b.GetString();
  }

 private:
  void closeInput() {
    if (toApp_) {
      fclose(toApp_);
      toApp_ = nullptr;
    }
  }

  std::string readLine() {
    for (;;) {
      size_t nl = buffer_.find('\n');
      if (nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return line;
      }
      pollfd p{fromApp_, POLLIN, 0};
      int r = poll(&p, 1, timeoutMs_);
      if (r <= 0) return "";
      char chunk[65536];
      ssize_t n = read(fromApp_, chunk, sizeof(chunk));
      if (n <= 0) return "";
      buffer_.append(chunk, size_t(n));
    }
  }

  std::string dataDir_;
  bool ownDir_ = false;
  bool keep_ = false;
  int timeoutMs_;
  pid_t pid_ = -1;
  FILE* toApp_ = nullptr;
  int fromApp_ = -1;
  std::string buffer_;
};

}  // namespace tessera_test
