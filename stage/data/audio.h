#pragma once
// Background music and sound effects.
//
// One background track at a time (play, stop, pause, resume, volume) and any number of short
// effects at once (play gives an id, stop one or all, pause and resume all, volume). Sound goes
// through SDL2_mixer; headless runs, and machines whose audio device cannot be opened, get a
// silent backend that keeps the same state (what is playing, paused, the volumes) so the game
// and its tests behave the same with or without speakers.
//
// Names are resource names (found through FileUtils' search list) or absolute paths. A name that
// cannot be found or decoded is logged once and playing it does nothing. Main thread only.
#include <memory>
#include <set>
#include <string>

namespace stage {

class AudioBackend;

class Audio {
 public:
  static Audio& instance();

  // Picks the backend: silent when asked for (headless) or when the device cannot open. Until
  // start() is called the silent backend is used. Calling it again replaces the backend (the
  // music stops).
  void start(bool silent);
  void shutdown();
  bool isSilent() const;
  // "sdl-mixer" or "silent".
  const char* backendName() const;

  // --- background music ----------------------------------------------------------------------
  // Replaces the track that plays (the same name again restarts it).
  void playMusic(const std::string& name, bool loop = true);
  void stopMusic();
  void pauseMusic();
  void resumeMusic();
  // Sounding now (not paused, not stopped, not run to its end).
  bool isMusicPlaying() const;
  bool isMusicPaused() const;
  // The name given to playMusic while a track is loaded (playing or paused), else empty.
  const std::string& currentMusic() const { return music_; }
  // 0..1 (clamped).
  void setMusicVolume(float volume);
  float musicVolume() const { return musicVolume_; }

  // --- effects -------------------------------------------------------------------------------
  // The id of the sound started (> 0), or 0 when nothing plays (missing file, no free voice).
  int playEffect(const std::string& name, bool loop = false);
  void stopEffect(int id);
  void stopAllEffects();
  void pauseAllEffects();
  void resumeAllEffects();
  bool effectsPaused() const { return effectsPaused_; }
  // Effects that are sounding (or paused) now.
  int activeEffectCount() const;
  void setEffectsVolume(float volume);
  float effectsVolume() const { return effectsVolume_; }
  // Decodes an effect ahead of its first use; false when it cannot be found or decoded.
  bool preloadEffect(const std::string& name);
  void unloadEffect(const std::string& name);

  Audio();
  ~Audio();

 private:
  // Full path of a sound, or empty (logged once per name) when it is nowhere.
  std::string locate(const std::string& name);

  std::unique_ptr<AudioBackend> backend_;
  std::string music_;
  float musicVolume_ = 1.f;
  float effectsVolume_ = 1.f;
  bool effectsPaused_ = false;
  std::set<std::string> reported_;
};

}  // namespace stage
