#pragma once
// Frame animations kept by name, so a screen builds an animation once and any later screen
// plays it by name (with Animate on a sprite). After a scene change the animations loaded from
// picture files that nothing plays or holds are let go, with their pictures; asked for again by
// name, they are loaded again the way they were first loaded.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "stage/animation.h"

namespace stage {

class AnimationCache {
 public:
  static AnimationCache& instance();

  void add(const std::string& name, Animation* animation);
  Animation* get(const std::string& name);
  bool has(const std::string& name) const { return animations_.count(name) != 0 || recipes_.count(name) != 0; }
  void remove(const std::string& name);
  void clear();
  // Lets go of the loaded animations only the cache holds (run after every scene change).
  size_t releaseUnused();

  // The frames folder + "/" + prefix + "_" + n + ".png" for n from 1 to count, delay seconds
  // each, the sprite's first frame put back at the end; kept under name. When the cache already
  // has the name, that animation is returned untouched. Frames that cannot be loaded are left
  // out (the picture cache logs each once); nullptr when none can.
  Animation* loadFrames(const std::string& name, const std::string& folder,
                        const std::string& prefix, int count, float delay);
  // The same from a pattern: each "%s" takes the next of words, "%d" (or "%0Nd") the frame
  // number from first to last, "%%" is a percent sign.
  Animation* loadPattern(const std::string& name, const std::string& pattern,
                         const std::vector<std::string>& words, int first, int last, float delay,
                         bool restoreFirstFrame = true);

  static std::string frameName(const std::string& pattern, const std::vector<std::string>& words,
                               int number);

 private:
  // How an animation loaded from files was made, so a released one can be made again.
  struct Recipe {
    std::string pattern;
    std::vector<std::string> words;
    int first, last;
    float delay;
    bool restoreFirstFrame;
  };
  AnimationCache();
  std::unordered_map<std::string, RefPtr<Animation>> animations_;
  std::unordered_map<std::string, Recipe> recipes_;
};

}  // namespace stage
