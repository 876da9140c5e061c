/*
 * Keeps a locked table of host operations and runs them by class and method name. The callStatic
 * methods all go through call, which looks up the operation, tells the observer, then runs the
 * operation and returns its HostValue; the hostValueTo readers turn that into the asked type. The
 * table, the observer and the set of misses already logged sit in Impl behind one mutex. That
 * mutex is held only for lookups and changes, not while an operation or the observer runs.
 */
#include "platform/kvl_jni_helper.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "util/log.h"

namespace platform {

namespace {
constexpr const char* kTag = "host";

using Key = std::pair<std::string, std::string>;
}  // namespace

int hostValueToInt(const HostValue& v) {
  if (auto p = std::get_if<int>(&v)) return *p;
  if (auto p = std::get_if<bool>(&v)) return *p ? 1 : 0;
  if (auto p = std::get_if<double>(&v)) {
    // Converting a double outside the int range is undefined, so such values, infinities and NaN
    // answer 0. The upper test is on 2147483648.0 because fractions are cut off: 2147483647.9
    // still fits and gives 2147483647.
    if (!std::isfinite(*p) || *p >= 2147483648.0 || *p < -2147483648.0) return 0;
    return static_cast<int>(*p);
  }
  return 0;
}

// Only bool and int are read here; a double or a string answers false, even 1.0 or "true".
bool hostValueToBool(const HostValue& v) {
  if (auto p = std::get_if<bool>(&v)) return *p;
  if (auto p = std::get_if<int>(&v)) return *p != 0;
  return false;
}

double hostValueToDouble(const HostValue& v) {
  if (auto p = std::get_if<double>(&v)) return *p;
  if (auto p = std::get_if<int>(&v)) return *p;
  if (auto p = std::get_if<bool>(&v)) return *p ? 1.0 : 0.0;
  return 0.0;
}

std::string hostValueToString(const HostValue& v) {
  if (auto p = std::get_if<std::string>(&v)) return *p;
  return {};
}

// Quotes and control characters inside a string are not escaped, so the result is not always valid
// JSON; hostValueToJson therefore handles strings before it falls back to this.
std::string describeHostValue(const HostValue& v) {
  struct Visitor {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(double d) const {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%g", d);
      return buf;
    }
    std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
  };
  return std::visit(Visitor{}, v);
}

struct CKvlJniHelper::Impl {
  mutable std::mutex mutex;
  // Operations are shared so a call can run one after releasing the lock while another thread
  // replaces it.
  std::map<Key, std::shared_ptr<const HostOperation>> ops;
  // Shared for the same reason as the operations; null while no observer is set.
  std::shared_ptr<const CallObserver> observer;
  // Keys whose miss was already logged as a warning.
  std::set<Key> reportedMissing;
};

CKvlJniHelper& CKvlJniHelper::getInstance() {
  static CKvlJniHelper helper;
  return helper;
}

CKvlJniHelper::CKvlJniHelper() : impl_(std::make_unique<Impl>()) {}
CKvlJniHelper::~CKvlJniHelper() = default;

void CKvlJniHelper::registerMethod(const std::string& cls, const std::string& method,
                                   HostOperation op) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  Key key{cls, method};
  // An empty function removes the entry. If it were stored, hasMethod would answer true and call
  // would throw on invoking it.
  if (!op) {
    impl_->ops.erase(key);
    return;
  }
  impl_->ops[key] = std::make_shared<const HostOperation>(std::move(op));
  // Forgetting the old miss means that, should the operation be removed later, the next failed
  // call warns again.
  impl_->reportedMissing.erase(key);
}

void CKvlJniHelper::unregisterMethod(const std::string& cls, const std::string& method) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->ops.erase(Key{cls, method});
}

void CKvlJniHelper::clear() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->ops.clear();
  impl_->reportedMissing.clear();
}

bool CKvlJniHelper::hasMethod(const std::string& cls, const std::string& method) const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->ops.count(Key{cls, method}) != 0;
}

void CKvlJniHelper::setCallObserver(CallObserver observer) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  if (observer)
    impl_->observer = std::make_shared<const CallObserver>(std::move(observer));
  else
    impl_->observer.reset();
}

HostValue CKvlJniHelper::call(const std::string& cls, const std::string& method,
                              const HostArgs& args, bool* reached) {
  std::shared_ptr<const HostOperation> op;
  std::shared_ptr<const CallObserver> observer;
  // Becomes true only when the insert below adds a new key, which selects the warning over the
  // debug message.
  bool firstMiss = false;
  {
    // The copied shared pointers keep the operation and the observer alive after the lock is
    // released, even if another thread replaces them. The mutex is not recursive, so running
    // either one inside this block would deadlock as soon as it used the registry.
    std::lock_guard<std::mutex> lock(impl_->mutex);
    observer = impl_->observer;
    Key key{cls, method};
    auto it = impl_->ops.find(key);
    if (it != impl_->ops.end())
      op = it->second;
    else
      firstMiss = impl_->reportedMissing.insert(std::move(key)).second;
  }
  if (observer) (*observer)(cls, method, args);
  // Written before the operation runs, and tells only whether one was found, not how it went.
  if (reached) *reached = op != nullptr;
  if (!op) {
    if (firstMiss)
      TLOGW(kTag, "host method %s.%s cannot be reached; answering the empty result",
            cls.c_str(), method.c_str());
    else
      TLOGD(kTag, "host method %s.%s cannot be reached", cls.c_str(), method.c_str());
    return HostValue{};
  }
  return (*op)(args);
}

bool CKvlJniHelper::callStaticVoidMethod(const std::string& cls, const std::string& method,
                                         const HostArgs& args) {
  bool reached = false;
  call(cls, method, args, &reached);
  return reached;
}

// An unreachable method yields the empty HostValue, which hostValueToInt turns into 0, so a caller
// cannot tell that from a real 0.
int CKvlJniHelper::callStaticIntMethod(const std::string& cls, const std::string& method,
                                       const HostArgs& args) {
  return hostValueToInt(call(cls, method, args));
}

bool CKvlJniHelper::callStaticBoolMethod(const std::string& cls, const std::string& method,
                                         const HostArgs& args) {
  return hostValueToBool(call(cls, method, args));
}

std::string CKvlJniHelper::callStaticStringMethod(const std::string& cls, const std::string& method,
                                                  const HostArgs& args) {
  return hostValueToString(call(cls, method, args));
}

}  // namespace platform
