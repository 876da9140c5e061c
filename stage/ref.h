#pragma once
// Reference counting for everything the scene graph shares (nodes, actions, textures, listeners).
//
// An object made by a create(...) factory starts with one reference owned by the autorelease
// pool: it lives until the end of the current frame unless something retains it (a parent, the
// action manager, a RefPtr). So code can build a node, configure it and add it in one go, and a
// node that nobody keeps simply goes away after the frame. Main thread only.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace stage {

class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;

  void retain();
  // Deletes the object when the count reaches zero.
  void release();
  // Hands one reference to the current autorelease pool; it is released when the pool drains.
  Ref* autorelease();
  uint32_t referenceCount() const { return refs_; }

  virtual ~Ref();

 protected:
  Ref() = default;

 private:
  uint32_t refs_ = 1;
};

// The frame's pool. The director drains it at the end of every frame; tests may drain it by hand.
class AutoreleasePool {
 public:
  static AutoreleasePool& instance();
  void add(Ref* object);
  // Releases every object added so far (objects added while draining wait for the next drain).
  void drain();
  bool contains(const Ref* object) const;
  size_t size() const { return objects_.size(); }

 private:
  std::vector<Ref*> objects_;
};

// Makes an object the usual two-phase way: new, init(args...), autorelease; nullptr when init
// fails. Classes use it in their create(...) factories.
template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
  T* object = new T();
  if (!object->init(std::forward<Args>(args)...)) {
    delete object;
    return nullptr;
  }
  object->autorelease();
  return object;
}

// A holding reference, for members and containers that must keep an object alive.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }  // NOLINT: implicit on purpose
  RefPtr(const RefPtr& o) : p_(o.p_) { if (p_) p_->retain(); }
  RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  ~RefPtr() { if (p_) p_->release(); }
  RefPtr& operator=(const RefPtr& o) { reset(o.p_); return *this; }
  RefPtr& operator=(RefPtr&& o) noexcept {
    if (this != &o) { T* old = p_; p_ = o.p_; o.p_ = nullptr; if (old) old->release(); }
    return *this;
  }
  RefPtr& operator=(T* p) { reset(p); return *this; }
  void reset(T* p = nullptr) {
    if (p) p->retain();
    T* old = p_;
    p_ = p;
    if (old) old->release();
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  bool operator==(const RefPtr& o) const { return p_ == o.p_; }
  bool operator==(const T* p) const { return p_ == p; }

 private:
  T* p_ = nullptr;
};

}  // namespace stage
