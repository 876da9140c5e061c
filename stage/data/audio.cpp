/*
 * Turns resource names into full paths and passes sound requests to one replaceable backend. A
 * backend is in place from construction on, so the other methods call it without a null check. The
 * volumes live here as well as in the backend, which lets start() carry them over to a new one.
 * The name of the current track is kept beside the backend's state, and the music queries combine
 * the two.
 */
#include "stage/data/audio.h"

#include <algorithm>

#include "stage/data/audio_backend.h"
#include "stage/data/file_utils.h"
#include "util/log.h"

namespace stage {

namespace {
const char* kTag = "Audio";
// Only NaN differs from itself; it becomes 0 here because std::clamp would let it through.
float clamp01(float v) { return v != v ? 0.f : std::clamp(v, 0.f, 1.f); }
}  // namespace

Audio& Audio::instance() {
  static Audio audio;
  return audio;
}

Audio::Audio() : backend_(makeSilentAudioBackend()) {}
Audio::~Audio() = default;

void Audio::start(bool silent) {
  if (backend_) {
    backend_->stopAllEffects();
    backend_->stopMusic();
  }
  music_.clear();
  // The old backend goes before a new one is made, since the mixer backend's destructor closes
  // SDL_mixer state shared by the whole process.
  backend_.reset();
  if (!silent) {
    backend_ = makeMixerAudioBackend();
    if (!backend_) TLOGW(kTag, "no audio device; sound is off");
  }
  if (!backend_) backend_ = makeSilentAudioBackend();
  backend_->setMusicVolume(musicVolume_);
  backend_->setEffectsVolume(effectsVolume_);
  effectsPaused_ = false;
}

// Leaves a silent backend behind, so later calls still have something to talk to.
void Audio::shutdown() { start(true); }

bool Audio::isSilent() const { return backend_->silent(); }
const char* Audio::backendName() const { return backend_->name(); }

// Decoding failures are reported by the backend, which knows why.
std::string Audio::locate(const std::string& name) {
  std::string path = name.empty() ? "" : FileUtils::instance().fullPathFor(name);
  // insert().second is true only the first time a name is added, which limits the log to one line
  // per name.
  if (path.empty() && reported_.insert(name).second) {
    TLOGE(kTag, "sound file not found: \"%s\"", name.c_str());
  }
  return path;
}

void Audio::playMusic(const std::string& name, bool loop) {
  std::string path = locate(name);
  if (path.empty()) return;
  if (!backend_->playMusic(path, loop)) {
    // The mixer backend has already stopped the previous track when it fails, so the old name must
    // go too. A name that is not found returns earlier and leaves the previous track playing.
    music_.clear();
    return;
  }
  music_ = name;
}

void Audio::stopMusic() {
  backend_->stopMusic();
  music_.clear();
}

void Audio::pauseMusic() {
  if (!music_.empty()) backend_->pauseMusic();
}

void Audio::resumeMusic() {
  if (!music_.empty()) backend_->resumeMusic();
}

bool Audio::isMusicPlaying() const {
  // The name stays set when an unlooped track runs out, so the backend has to be asked as well.
  return !music_.empty() && backend_->musicActive() && !backend_->musicPaused();
}

bool Audio::isMusicPaused() const { return !music_.empty() && backend_->musicPaused(); }

void Audio::setMusicVolume(float volume) {
  musicVolume_ = clamp01(volume);
  backend_->setMusicVolume(musicVolume_);
}

int Audio::playEffect(const std::string& name, bool loop) {
  std::string path = locate(name);
  if (path.empty()) return 0;
  if (!backend_->loadEffect(path)) return 0;
  return backend_->playEffect(path, loop);
}

void Audio::stopEffect(int id) {
  // 0 is what a failed playEffect() returns, and the mixer backend uses it to mark channels
  // without an owner, so it must not get through.
  if (id > 0) backend_->stopEffect(id);
}

void Audio::stopAllEffects() { backend_->stopAllEffects(); }

void Audio::pauseAllEffects() {
  effectsPaused_ = true;
  backend_->pauseAllEffects();
}

void Audio::resumeAllEffects() {
  effectsPaused_ = false;
  backend_->resumeAllEffects();
}

int Audio::activeEffectCount() const { return backend_->activeEffects(); }

void Audio::setEffectsVolume(float volume) {
  effectsVolume_ = clamp01(volume);
  backend_->setEffectsVolume(effectsVolume_);
}

bool Audio::preloadEffect(const std::string& name) {
  std::string path = locate(name);
  if (path.empty()) return false;
  return backend_->loadEffect(path);
}

void Audio::unloadEffect(const std::string& name) {
  // Looks the path up directly instead of through locate(), so unloading an unknown name logs
  // nothing.
  std::string path = FileUtils::instance().fullPathFor(name);
  if (!path.empty()) backend_->unloadEffect(path);
}

}  // namespace stage
