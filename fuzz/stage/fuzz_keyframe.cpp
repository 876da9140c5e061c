/*
 * Parses arbitrary bytes as a keyframe file, checks that a refusal gives a reason and leaves
 * nothing behind, then poses each accepted animation at several times into one reused vector.
 */
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quiet_log.h"
#include "stage/data/keyframe_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quietReaderLogs();
  stage::KeyframeFile file;
  std::string error;
  bool ok = stage::parseKeyframeFile(std::string_view(reinterpret_cast<const char*>(data), size),
                                     "fuzz.json", file, &error);
  if (!ok && (error.empty() || !file.empty())) __builtin_trap();
  if (!ok) return 0;
  // Sampling must stay within the parts whatever the file said.
  std::vector<stage::PartPose> pose;
  for (const stage::KeyframeAnimation& a : file.animations) {
    // A duration of 2 gives 0, 0.37, 1, 2 and 3, the last past the end.
    for (float t : {0.f, 0.37f, a.duration * 0.5f, a.duration, a.duration + 1.f}) {
      stage::samplePose(file, a, t, pose);
      if (pose.size() != file.parts.size()) __builtin_trap();
    }
  }
  return 0;
}
