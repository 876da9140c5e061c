#pragma once
// The bridge to the host application: a registry of host operations, keyed by the host's class
// name and method name ("com/zorvane/ad/AdsManager" + "showVideoStatic"). A host installs its
// operations at start; the app calls them by name with typed arguments.
//
// A method that no host has registered is "unreachable": the call is logged (once at warning
// level, later ones at debug level, so a per-frame query cannot flood the log) and answered with
// the empty result of the asked type: 0, false or "". Arguments are never logged, since they may
// carry texts the player typed or keys.
//
// Threads: registering, removing and calling are safe from any thread. An operation runs on the
// caller's thread without any lock of the registry held, so it may itself call the registry.
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// One argument or result of a host call.
using HostValue = std::variant<std::monostate, bool, int, double, std::string>;
using HostArgs = std::vector<HostValue>;
using HostOperation = std::function<HostValue(const HostArgs& args)>;

// Readers that forgive a host answering in a neighbouring type (an int for a bool, a number for a
// text is not accepted: a text answer is only ever a string).
int hostValueToInt(const HostValue& v);
bool hostValueToBool(const HostValue& v);
double hostValueToDouble(const HostValue& v);
std::string hostValueToString(const HostValue& v);
// A short readable form for driver output and test messages ("12", "true", "\"text\"", "null").
std::string describeHostValue(const HostValue& v);

class CKvlJniHelper {
 public:
  static CKvlJniHelper& getInstance();

  // Installs (or replaces) one operation.
  void registerMethod(const std::string& cls, const std::string& method, HostOperation op);
  void unregisterMethod(const std::string& cls, const std::string& method);
  // Removes every operation (a host being uninstalled; tests between cases).
  void clear();
  bool hasMethod(const std::string& cls, const std::string& method) const;

  // Sees every call the app makes, reachable or not, before it runs. One observer; an empty
  // function removes it. The testing host records calls through this.
  using CallObserver =
      std::function<void(const std::string& cls, const std::string& method, const HostArgs& args)>;
  void setCallObserver(CallObserver observer);

  // Calls an operation. *reached (when given) tells whether the host had the method; the result
  // is the operation's answer, or an empty value when unreachable.
  HostValue call(const std::string& cls, const std::string& method, const HostArgs& args = {},
                 bool* reached = nullptr);

  // Typed forms. The void form answers whether the host had the method.
  bool callStaticVoidMethod(const std::string& cls, const std::string& method, const HostArgs& args = {});
  int callStaticIntMethod(const std::string& cls, const std::string& method, const HostArgs& args = {});
  bool callStaticBoolMethod(const std::string& cls, const std::string& method, const HostArgs& args = {});
  std::string callStaticStringMethod(const std::string& cls, const std::string& method,
                                     const HostArgs& args = {});

  CKvlJniHelper();
  ~CKvlJniHelper();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform

// The unqualified name, as the rest of the app writes it.
using platform::CKvlJniHelper;
