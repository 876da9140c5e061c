#pragma once
// Keyframe animation files: a set of picture parts (optionally hung on one another) and named
// animations made of tracks that move a part's position, scale, rotation or opacity over time.
// The format is described in stage/ui/FORMATS.md. This is the reader and the sampler; the node
// that plays an animation lives in stage/ui.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace stage {

struct KeyframePart {
  std::string name;
  std::string picture;  // empty: a part that only carries others
  int parent = -1;      // index of the part it hangs on, always an earlier one
  int z = 0;
  float x = 0, y = 0;
  float anchorX = 0.5f, anchorY = 0.5f;
  float scaleX = 1, scaleY = 1;
  float rotation = 0;  // degrees, clockwise
  float opacity = 255;
};

enum class KeyframeProperty { Position, Scale, Rotation, Opacity };
// How the value moves from a key to the next one.
enum class KeyframeEase { Linear, Step, In, Out, InOut };

struct Keyframe {
  float time = 0;  // seconds from the start of the animation
  float a = 0;     // the value (x for position and scale)
  float b = 0;     // y for position and scale
  KeyframeEase ease = KeyframeEase::Linear;
};

struct KeyframeTrack {
  int part = 0;
  KeyframeProperty property = KeyframeProperty::Position;
  std::vector<Keyframe> keys;  // ascending time, at least one
};

struct KeyframeAnimation {
  std::string name;
  float duration = 0;  // the last key's time unless the file says more
  bool loop = false;
  std::vector<KeyframeTrack> tracks;
};

// A part's pose relative to the part it hangs on (or to the node for top parts).
struct PartPose {
  float x = 0, y = 0;
  float scaleX = 1, scaleY = 1;
  float rotation = 0;
  float opacity = 255;
};

struct KeyframeFile {
  std::string name;
  std::vector<KeyframePart> parts;
  std::vector<KeyframeAnimation> animations;

  const KeyframeAnimation* animation(const std::string& name) const;
  int partIndex(const std::string& name) const;
  bool empty() const { return parts.empty(); }
};

inline constexpr size_t kKeyframeMaxBytes = 4u << 20;
inline constexpr size_t kKeyframeMaxParts = 512;
inline constexpr size_t kKeyframeMaxAnimations = 256;
inline constexpr size_t kKeyframeMaxKeys = 200000;  // in the whole file

// On failure out is empty, error (when given) holds the reason, and one error line naming the
// file is logged.
bool parseKeyframeFile(std::string_view text, const std::string& fileName, KeyframeFile& out,
                       std::string* error = nullptr);
bool loadKeyframeFile(const std::string& name, KeyframeFile& out, std::string* error = nullptr);

// The rest pose of every part, then every track of the animation applied at time t (seconds;
// clamped to 0..duration, or wrapped when the animation loops). out gets one pose per part.
void samplePose(const KeyframeFile& file, const KeyframeAnimation& animation, float t,
                std::vector<PartPose>& out);
// The same at time t clamped to 0..duration, whether the animation loops or not (for players
// that decide the looping themselves).
void samplePoseClamped(const KeyframeFile& file, const KeyframeAnimation& animation, float t,
                       std::vector<PartPose>& out);
// The rest pose of every part.
void restPose(const KeyframeFile& file, std::vector<PartPose>& out);
// One track's value at time t (not wrapped): b is set for position and scale.
void sampleTrack(const KeyframeTrack& track, float t, float& a, float& b);

}  // namespace stage
