/*
 * Builds frame animations from numbered picture names and keeps them by name, along with the
 * recipe for building them again. Loading goes through loadPattern, whether it starts in
 * loadFrames or in a get() that finds only a recipe. releaseUnused drops an animation but leaves
 * its recipe, which is what lets get() rebuild it; remove and clear forget both.
 */
#include "stage/ui/animation_cache.h"

#include <algorithm>

#include "stage/director.h"
#include "stage/sprite_frame.h"
#include "util/log.h"

namespace stage {

namespace {
const char* kTag = "AnimationCache";
constexpr int kMaxFrames = 10000;
}  // namespace

AnimationCache& AnimationCache::instance() {
  static AnimationCache cache;
  return cache;
}

AnimationCache::AnimationCache() {
  // The step calls instance() when it runs, not here, where the static is still being constructed.
  Director::instance().addReleaseStep([] { instance().releaseUnused(); });
}

void AnimationCache::add(const std::string& name, Animation* animation) {
  if (animation) animations_[name] = animation;
  else animations_.erase(name);
  recipes_.erase(name);  // made by the caller: there is nothing to make it again from
}

size_t AnimationCache::releaseUnused() {
  size_t released = 0;
  for (auto it = animations_.begin(); it != animations_.end();) {
    if (recipes_.count(it->first) && it->second->referenceCount() == 1) {
      it = animations_.erase(it);
      ++released;
    } else {
      ++it;
    }
  }
  return released;
}

Animation* AnimationCache::get(const std::string& name) {
  auto it = animations_.find(name);
  if (it != animations_.end()) return it->second.get();
  auto recipe = recipes_.find(name);
  if (recipe == recipes_.end()) return nullptr;
  // A copy is needed: loadPattern takes the pattern and words by reference, and its add() erases
  // this map entry before they are read for the new recipe.
  const Recipe r = recipe->second;
  return loadPattern(name, r.pattern, r.words, r.first, r.last, r.delay, r.restoreFirstFrame);
}

void AnimationCache::remove(const std::string& name) {
  animations_.erase(name);
  recipes_.erase(name);
}

void AnimationCache::clear() {
  animations_.clear();
  recipes_.clear();
}

std::string AnimationCache::frameName(const std::string& pattern,
                                      const std::vector<std::string>& words, int number) {
  std::string out;
  size_t word = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c != '%' || i + 1 >= pattern.size()) {
      out += c;
      continue;
    }
    char next = pattern[i + 1];
    if (next == '%') {
      out += '%';
      ++i;
    } else if (next == 's') {
      // With more "%s" than words, the extra ones turn into nothing.
      if (word < words.size()) out += words[word++];
      ++i;
    } else if (next == 'd') {
      out += std::to_string(number);
      ++i;
    } else if (next == '0' && i + 3 < pattern.size() && pattern[i + 2] >= '1' &&
               pattern[i + 2] <= '9' && pattern[i + 3] == 'd') {
      // Pads but never cuts: "%03d" gives "007" for 7 and "1234" for 1234.
      std::string digits = std::to_string(number);
      size_t width = size_t(pattern[i + 2] - '0');
      if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
      out += digits;
      i += 3;
    } else {
      out += c;  // anything else is kept as written
    }
  }
  return out;
}

Animation* AnimationCache::loadFrames(const std::string& name, const std::string& folder,
                                      const std::string& prefix, int count, float delay) {
  // Folder "hero", prefix "run" and count 3 give "hero/run_1.png" to "hero/run_3.png"; a count of
  // 0 is refused by loadPattern as an empty range.
  return loadPattern(name, "%s/%s_%d.png", {folder, prefix}, 1, count, delay, true);
}

Animation* AnimationCache::loadPattern(const std::string& name, const std::string& pattern,
                                       const std::vector<std::string>& words, int first, int last,
                                       float delay, bool restoreFirstFrame) {
  if (auto known = animations_.find(name); known != animations_.end()) return known->second.get();
  // Both ends count, so 1 to 10000 is accepted and 1 to 10001 is not.
  if (last < first || last - first >= kMaxFrames) {
    TLOGE(kTag, "animation \"%s\": frames %d to %d make no animation", name.c_str(), first, last);
    return nullptr;
  }
  std::vector<SpriteFrame*> frames;
  // Holds a reference to each frame until the function returns, since frames has only bare
  // pointers.
  std::vector<RefPtr<SpriteFrame>> keep;
  for (int n = first; n <= last; ++n) {
    std::string picture = frameName(pattern, words, n);
    SpriteFrame* f = SpriteFrameCache::instance().get(picture);
    if (!f) f = SpriteFrame::create(picture);
    // A missing number leaves no gap: the later frames move up and the animation has fewer frames.
    if (!f) continue;
    keep.emplace_back(f);
    frames.push_back(f);
  }
  if (frames.empty()) {
    TLOGE(kTag, "animation \"%s\": none of its frames (\"%s\") can be loaded", name.c_str(),
          frameName(pattern, words, first).c_str());
    return nullptr;
  }
  Animation* a = Animation::create(frames, std::max(delay, 0.f));
  if (!a) return nullptr;
  a->setRestoreOriginalFrame(restoreFirstFrame);
  add(name, a);
  // Must follow add(), which erases the recipe stored under this name.
  recipes_[name] = Recipe{pattern, words, first, last, std::max(delay, 0.f), restoreFirstFrame};
  return a;
}

}  // namespace stage
