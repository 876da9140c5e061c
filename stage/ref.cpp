#include "stage/ref.h"

#include <algorithm>
#include <cassert>

namespace stage {

Ref::~Ref() = default;

void Ref::retain() { ++refs_; }

void Ref::release() {
  assert(refs_ > 0);
  if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::instance().add(this);
  return this;
}

AutoreleasePool& AutoreleasePool::instance() {
  // Never destroyed: objects still waiting at process exit stay reachable, not leaked.
  static AutoreleasePool* pool = new AutoreleasePool();
  return *pool;
}

void AutoreleasePool::add(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::drain() {
  // Releasing may destroy objects whose destructors autorelease others; those wait.
  std::vector<Ref*> batch;
  batch.swap(objects_);
  for (Ref* r : batch) r->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
  return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace stage
