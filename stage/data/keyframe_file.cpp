/*
 * Turns the JSON text of an animation file into a KeyframeFile and computes part poses from it at
 * a given time. Loading reads the text through FileUtils, parses it, and lets a Reader fill parts
 * first and animations second, because tracks refer to parts by name and are stored with the
 * part's index. The checks made while reading, such as at least one key per track and keys in time
 * order, are what the sampler relies on. Sampling starts from the rest pose and overwrites the
 * properties that have tracks; it keeps no state between calls.
 */
#include "stage/data/keyframe_file.h"

#include <algorithm>
#include <cmath>

#include "stage/data/file_utils.h"
#include "stage/data/json_fields.h"
#include "util/log.h"

namespace stage {

namespace {

const char* kTag = "Keyframes";

// The match is exact, including case. An unknown name leaves out unchanged.
bool propertyFromName(const std::string& s, KeyframeProperty& out) {
  if (s == "position") out = KeyframeProperty::Position;
  else if (s == "scale") out = KeyframeProperty::Scale;
  else if (s == "rotation") out = KeyframeProperty::Rotation;
  else if (s == "opacity") out = KeyframeProperty::Opacity;
  else return false;
  return true;
}

bool easeFromName(const std::string& s, KeyframeEase& out) {
  if (s == "linear") out = KeyframeEase::Linear;
  else if (s == "step") out = KeyframeEase::Step;
  else if (s == "in") out = KeyframeEase::In;
  else if (s == "out") out = KeyframeEase::Out;
  else if (s == "inOut") out = KeyframeEase::InOut;
  else return false;
  return true;
}

// Maps progress u in 0..1 to the share of the value change. Halfway, In gives 0.25 and Out 0.75;
// InOut gives 0.125 at u = 0.25 and 0.875 at 0.75, its halves meeting at 0.5. Step stays at 0, so
// the old value holds until the next key's time.
float eased(KeyframeEase e, float u) {
  switch (e) {
    case KeyframeEase::Linear: return u;
    case KeyframeEase::Step: return 0;
    case KeyframeEase::In: return u * u;
    case KeyframeEase::Out: return u * (2 - u);
    case KeyframeEase::InOut: return u < 0.5f ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
  }
  return u;
}

// Use one Reader per file: the key count runs on across tracks and is never reset. It shares its
// error string with every Fields object it makes, so a failure at any depth stops the whole
// reading.
class Reader {
 public:
  explicit Reader(std::string& error) : error_(error) {}

  bool file(const rapidjson::Value& doc, KeyframeFile& out) {
    if (!doc.IsObject()) return fail("the file must hold a JSON object");
    jsonfields::Fields top(doc, "", error_);
    top.string("name", out.name, 256);
    const rapidjson::Value* parts = top.get("parts");
    // ok() comes first so that a bad "name" is reported rather than hidden by a missing list. Past
    // the next check, parts is known to be a non-empty array.
    if (top.ok() && (!parts || !parts->IsArray() || parts->Empty())) {
      return top.fail("\"parts\" must be a list of at least one part");
    }
    if (!top.ok()) return false;
    if (parts->Size() > kKeyframeMaxParts) {
      return fail("more than " + std::to_string(kKeyframeMaxParts) + " parts");
    }
    // The limit is checked before this resize, so an oversized list allocates nothing here. Sizing
    // once also keeps references to elements valid while the parts are read.
    out.parts.resize(parts->Size());
    for (rapidjson::SizeType i = 0; i < parts->Size(); ++i) {
      if (!part((*parts)[i], i, out)) return false;
    }
    const rapidjson::Value* anims = top.get("animations");
    // A file without animations is valid; its parts still have a rest pose.
    if (!anims) return true;
    if (!anims->IsArray()) return fail("\"animations\" must be a list");
    if (anims->Size() > kKeyframeMaxAnimations) {
      return fail("more than " + std::to_string(kKeyframeMaxAnimations) + " animations");
    }
    out.animations.resize(anims->Size());
    for (rapidjson::SizeType i = 0; i < anims->Size(); ++i) {
      if (!animation((*anims)[i], i, out)) return false;
    }
    return true;
  }

 private:
  bool part(const rapidjson::Value& v, size_t index, KeyframeFile& file) {
    std::string where = "part " + std::to_string(index);
    if (!v.IsObject()) return fail(where + ": a part must be a JSON object");
    KeyframePart& p = file.parts[index];
    // Errors name the part by index until its name is read; g then repeats the set-up with the
    // name.
    jsonfields::Fields f(v, where, error_);
    if (!f.has("name")) return f.fail("\"name\" is missing");
    f.string("name", p.name, 256);
    if (!f.ok()) return false;
    // Names must be unique because look-ups by name return the first match.
    for (size_t i = 0; i < index; ++i) {
      if (file.parts[i].name == p.name) return f.fail("a second part named \"" + p.name + "\"");
    }
    jsonfields::Fields g(v, "part \"" + p.name + "\"", error_);
    g.string("picture", p.picture);
    std::string parent;
    g.string("parent", parent, 256);
    if (g.ok() && g.has("parent")) {
      // Only earlier parts are searched, so a parent's index is always below its child's. That
      // rules out cycles and lets one forward pass meet every parent before its children.
      for (size_t i = 0; i < index; ++i) {
        if (file.parts[i].name == parent) p.parent = static_cast<int>(i);
      }
      if (p.parent < 0) return g.fail("parent \"" + parent + "\" must be a part listed before it");
    }
    // The results of these reads can be ignored: the first failure sticks and g.ok() reports it.
    g.integer("z", p.z, -100000, 100000);
    g.pair("position", p.x, p.y);
    g.pair("anchor", p.anchorX, p.anchorY, false, -10, 10);
    g.pair("scale", p.scaleX, p.scaleY, true, -1000, 1000);
    g.number("rotation", p.rotation);
    g.number("opacity", p.opacity, 0, 255);
    return g.ok();
  }

  bool animation(const rapidjson::Value& v, size_t index, KeyframeFile& file) {
    std::string where = "animation " + std::to_string(index);
    if (!v.IsObject()) return fail(where + ": an animation must be a JSON object");
    KeyframeAnimation& a = file.animations[index];
    jsonfields::Fields f(v, where, error_);
    if (!f.has("name")) return f.fail("\"name\" is missing");
    f.string("name", a.name, 256);
    if (!f.ok()) return false;
    for (size_t i = 0; i < index; ++i) {
      if (file.animations[i].name == a.name) {
        return f.fail("a second animation named \"" + a.name + "\"");
      }
    }
    where = "animation \"" + a.name + "\"";
    jsonfields::Fields g(v, where, error_);
    // -1 marks an absent duration; the read itself accepts nothing below 0.
    float duration = -1;
    g.number("duration", duration, 0, 1e5f);
    g.boolean("loop", a.loop);
    const rapidjson::Value* tracks = g.get("tracks");
    if (g.ok() && tracks && !tracks->IsArray()) return g.fail("\"tracks\" must be a list");
    if (!g.ok()) return false;
    float lastKey = 0;
    if (tracks) {
      // Each track needs at least one key, so a list longer than the key limit could not pass
      // anyway; it is refused before memory is taken for it.
      if (tracks->Size() > kKeyframeMaxKeys) return fail(where + ": too many tracks");
      a.tracks.resize(tracks->Size());
      for (rapidjson::SizeType i = 0; i < tracks->Size(); ++i) {
        if (!track((*tracks)[i], where + " track " + std::to_string(i), file, a.tracks[i])) {
          return false;
        }
        // back() is valid because track() succeeds only with at least one key, and it is the
        // latest because keys are in time order.
        lastKey = std::max(lastKey, a.tracks[i].keys.back().time);
      }
    }
    // A given duration wins even when it is shorter than the last key. Without one, tracks ending
    // at 1.5 and 2 give 2, and an animation without tracks gets 0.
    a.duration = duration >= 0 ? duration : lastKey;
    return true;
  }

  bool track(const rapidjson::Value& v, const std::string& where, const KeyframeFile& file,
             KeyframeTrack& t) {
    if (!v.IsObject()) return fail(where + ": a track must be a JSON object");
    jsonfields::Fields f(v, where, error_);
    std::string partName, property;
    if (!f.has("part") || !f.has("property")) return f.fail("\"part\" and \"property\" are needed");
    f.string("part", partName, 256);
    f.string("property", property, 16);
    if (!f.ok()) return false;
    // The name is resolved once here, so sampling works with an index and never compares strings.
    t.part = file.partIndex(partName);
    if (t.part < 0) return f.fail("no part named \"" + partName + "\"");
    if (!propertyFromName(property, t.property)) {
      return f.fail("\"property\" must be \"position\", \"scale\", \"rotation\" or \"opacity\"");
    }
    const rapidjson::Value* keys = f.get("keys");
    if (!keys || !keys->IsArray() || keys->Empty()) {
      return f.fail("\"keys\" must be a list of at least one key");
    }
    // Counted over all animations and checked before the keys are allocated, so many small tracks
    // cannot get round the limit.
    keyCount_ += keys->Size();
    if (keyCount_ > kKeyframeMaxKeys) {
      return fail("more than " + std::to_string(kKeyframeMaxKeys) + " keys in the file");
    }
    const bool twoValues =
        t.property == KeyframeProperty::Position || t.property == KeyframeProperty::Scale;
    t.keys.resize(keys->Size());
    for (rapidjson::SizeType i = 0; i < keys->Size(); ++i) {
      const rapidjson::Value& kv = (*keys)[i];
      std::string kw = where + " key " + std::to_string(i);
      if (!kv.IsObject()) return fail(kw + ": a key must be a JSON object");
      jsonfields::Fields k(kv, kw, error_);
      Keyframe& key = t.keys[i];
      if (!k.has("time") || !k.has("value")) return k.fail("\"time\" and \"value\" are needed");
      k.number("time", key.time, 0, 1e5f);
      if (twoValues) {
        // Only scale takes a single number: 2 becomes a = b = 2, while a position needs both.
        // Rotation and opacity leave b at 0.
        k.pair("value", key.a, key.b, t.property == KeyframeProperty::Scale);
      } else if (t.property == KeyframeProperty::Opacity) {
        k.number("value", key.a, 0, 255);
      } else {
        k.number("value", key.a);
      }
      std::string ease;
      k.string("ease", ease, 16);
      if (k.ok() && k.has("ease") && !easeFromName(ease, key.ease)) {
        return k.fail("\"ease\" must be \"linear\", \"step\", \"in\", \"out\" or \"inOut\"");
      }
      if (!k.ok()) return false;
      // Equal times are allowed and make a jump: with keys at 0, 1, 1 and 2, sampling at 1 starts
      // from the second key of the pair.
      if (i > 0 && key.time < t.keys[i - 1].time) return k.fail("keys must be in time order");
    }
    return true;
  }

  bool fail(const std::string& what) {
    if (error_.empty()) error_ = what;
    return false;
  }

  std::string& error_;
  size_t keyCount_ = 0;
};

}  // namespace

// Returns null when no animation has the name. The pointer goes into the animations vector, so it
// is invalid once that vector is changed or the file object is reassigned or destroyed.
const KeyframeAnimation* KeyframeFile::animation(const std::string& n) const {
  for (const KeyframeAnimation& a : animations) {
    if (a.name == n) return &a;
  }
  return nullptr;
}

int KeyframeFile::partIndex(const std::string& n) const {
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].name == n) return static_cast<int>(i);
  }
  return -1;
}

// The size is checked before any parsing. The strings are copied out of the JSON document, so the
// result does not depend on it. errorOut is written only on failure.
bool parseKeyframeFile(std::string_view text, const std::string& fileName, KeyframeFile& out,
                       std::string* errorOut) {
  out = KeyframeFile();
  std::string error;
  bool ok = false;
  if (text.size() > kKeyframeMaxBytes) {
    error = "larger than " + std::to_string(kKeyframeMaxBytes) + " bytes";
  } else {
    rapidjson::Document doc;
    if (jsonfields::parseDocument(text, doc, error)) {
      Reader reader(error);
      ok = reader.file(doc, out);
    }
  }
  if (!ok) {
    // Reader fills out as it goes, so a late error leaves it half filled; this discards the rest.
    out = KeyframeFile();
    TLOGE(kTag, "animation file \"%s\": %s", fileName.c_str(), error.c_str());
    if (errorOut) *errorOut = error;
  }
  return ok;
}

bool loadKeyframeFile(const std::string& name, KeyframeFile& out, std::string* errorOut) {
  out = KeyframeFile();
  std::string text;
  if (!FileUtils::instance().readFile(name, text)) {
    // Logged here because parsing is never reached; later failures are logged by
    // parseKeyframeFile, which keeps it to one line per failure.
    TLOGE(kTag, "animation file \"%s\": not found or unreadable", name.c_str());
    if (errorOut) *errorOut = "not found or unreadable";
    return false;
  }
  return parseKeyframeFile(text, name, out, errorOut);
}

// Needs keys in time order and a t that is not NaN, which samplePoseClamped sees to. Without keys
// a and b stay as they were.
void sampleTrack(const KeyframeTrack& track, float t, float& a, float& b) {
  const std::vector<Keyframe>& keys = track.keys;
  if (keys.empty()) return;
  // Outside the keys the end values hold, with no extrapolation. These two tests also ensure that
  // the search below finds a key that is neither the first nor past the end.
  if (t <= keys.front().time) {
    a = keys.front().a;
    b = keys.front().b;
    return;
  }
  if (t >= keys.back().time) {
    a = keys.back().a;
    b = keys.back().b;
    return;
  }
  // The first key later than t; the one before it starts the segment.
  auto next = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float time, const Keyframe& k) { return time < k.time; });
  const Keyframe& k1 = *next;
  const Keyframe& k0 = *(next - 1);
  float span = k1.time - k0.time;
  float u = span > 0 ? (t - k0.time) / span : 1.f;
  // The ease of the earlier key shapes the segment. Between a = 10 at time 1 and a = 20 at time 3,
  // t = 1.5 gives u = 0.25: Linear yields 12.5, In yields 10.625.
  u = eased(k0.ease, std::clamp(u, 0.f, 1.f));
  a = k0.a + (k1.a - k0.a) * u;
  b = k0.b + (k1.b - k0.b) * u;
}

void restPose(const KeyframeFile& file, std::vector<PartPose>& out) {
  // Poses keep the order of the parts, so a part index also finds its pose. A vector reused
  // between calls keeps its memory.
  out.resize(file.parts.size());
  for (size_t i = 0; i < file.parts.size(); ++i) {
    const KeyframePart& p = file.parts[i];
    out[i] = PartPose{p.x, p.y, p.scaleX, p.scaleY, p.rotation, p.opacity};
  }
}

void samplePose(const KeyframeFile& file, const KeyframeAnimation& animation, float t,
                std::vector<PartPose>& out) {
  if (!std::isfinite(t) || t < 0) t = 0;
  // With duration 2, t = 5 becomes 1 and t = 4 becomes 0, so an exact multiple shows the start,
  // not the end. A zero duration is skipped because fmod by zero gives NaN.
  if (animation.loop && animation.duration > 0) t = std::fmod(t, animation.duration);
  samplePoseClamped(file, animation, t, out);
}

void samplePoseClamped(const KeyframeFile& file, const KeyframeAnimation& animation, float t,
                       std::vector<PartPose>& out) {
  // Properties without a track keep these values. Tracks replace them rather than add to them, and
  // of two tracks on the same property of a part the later one wins.
  restPose(file, out);
  // Repeated from samplePose because this function is also called directly. An infinite t goes to
  // the start, not to the end.
  if (!std::isfinite(t) || t < 0) t = 0;
  t = std::min(t, animation.duration);
  for (const KeyframeTrack& track : animation.tracks) {
    // The animation may be paired with a file that has fewer parts; such tracks are skipped
    // instead of indexing past the poses.
    if (track.part < 0 || static_cast<size_t>(track.part) >= out.size()) continue;
    PartPose& pose = out[track.part];
    float a = 0, b = 0;
    sampleTrack(track, t, a, b);
    switch (track.property) {
      case KeyframeProperty::Position: pose.x = a; pose.y = b; break;
      case KeyframeProperty::Scale: pose.scaleX = a; pose.scaleY = b; break;
      case KeyframeProperty::Rotation: pose.rotation = a; break;
      case KeyframeProperty::Opacity: pose.opacity = a; break;
    }
  }
}

}  // namespace stage
