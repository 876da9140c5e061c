#pragma once
// What Audio asks of a sound output. Paths are full paths that exist; volumes are 0..1.
#include <memory>
#include <string>

namespace stage {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  virtual bool silent() const = 0;

  // false when the file cannot be decoded.
  virtual bool playMusic(const std::string& path, bool loop) = 0;
  virtual void stopMusic() = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  // Loaded and not stopped or finished (paused counts).
  virtual bool musicActive() const = 0;
  virtual bool musicPaused() const = 0;
  virtual void setMusicVolume(float v) = 0;

  // false when the file cannot be decoded.
  virtual bool loadEffect(const std::string& path) = 0;
  virtual void unloadEffect(const std::string& path) = 0;
  // An id > 0, or 0 when it cannot play (not decodable, no free voice).
  virtual int playEffect(const std::string& path, bool loop) = 0;
  virtual void stopEffect(int id) = 0;
  virtual void stopAllEffects() = 0;
  virtual void pauseAllEffects() = 0;
  virtual void resumeAllEffects() = 0;
  virtual int activeEffects() const = 0;
  virtual void setEffectsVolume(float v) = 0;
};

// nullptr when the audio device cannot be opened.
std::unique_ptr<AudioBackend> makeMixerAudioBackend();
std::unique_ptr<AudioBackend> makeSilentAudioBackend();

}  // namespace stage
