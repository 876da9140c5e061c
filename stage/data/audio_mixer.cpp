// Sound through SDL2_mixer. Effects are decoded once and kept by path; each play takes a free
// channel, and the id given out is remembered per channel so that stopping an old id never
// stops a newer sound that has taken the same channel since.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "stage/data/audio_backend.h"
#include "util/log.h"

namespace stage {

namespace {

const char* kTag = "Audio";
// Upper limit of effects sounding at once; while all 16 channels are busy, a further play returns
// 0.
constexpr int kChannels = 16;

// Maps 0..1 to SDL_mixer's 0..128, so 0.5 gives 64.
int mixerVolume(float v) { return static_cast<int>(std::lround(v * MIX_MAX_VOLUME)); }

// Holds SDL_mixer's process-wide state from a successful open() until destruction. It owns the
// loaded music and every cached chunk, while channels merely borrow the chunks they play.
class MixerAudioBackend : public AudioBackend {
 public:
  // Each failure undoes the steps that had succeeded before it. opened_ is set last, so destroying
  // a backend that failed to open does not shut anything down a second time.
  bool open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      TLOGW(kTag, "audio subsystem unavailable: %s", SDL_GetError());
      return false;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      TLOGW(kTag, "cannot open the audio device: %s", Mix_GetError());
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    Mix_AllocateChannels(kChannels);
    owner_.assign(kChannels, 0);
    opened_ = true;
    return true;
  }

  ~MixerAudioBackend() override {
    if (!opened_) return;
    // Playback halts before the sounds are freed, because a channel could still be reading them,
    // and they are freed before the device closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  const char* name() const override { return "sdl-mixer"; }
  bool silent() const override { return false; }

  bool playMusic(const std::string& path, bool loop) override {
    // Comes before the checks, so every false return leaves no track loaded; Audio relies on this
    // when it clears its name.
    stopMusic();
    if (failed_.count(path)) return false;
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
      fail(path);
      return false;
    }
    // The count means plays in total for music, so 1 is once. For the channels in playEffect() it
    // means extra repeats, so once is 0. In both, -1 loops without end.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
      TLOGE(kTag, "cannot play %s: %s", path.c_str(), Mix_GetError());
      Mix_FreeMusic(music_);
      music_ = nullptr;
      return false;
    }
    return true;
  }
  void stopMusic() override {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
  }
  void pauseMusic() override {
    if (music_) Mix_PauseMusic();
  }
  void resumeMusic() override {
    if (music_) Mix_ResumeMusic();
  }
  // Mix_PlayingMusic ignores pausing, so a paused track still counts as active.
  bool musicActive() const override { return music_ && Mix_PlayingMusic(); }
  bool musicPaused() const override { return music_ && Mix_PausedMusic(); }
  void setMusicVolume(float v) override { Mix_VolumeMusic(mixerVolume(v)); }

  bool loadEffect(const std::string& path) override { return chunk(path) != nullptr; }
  void unloadEffect(const std::string& path) override {
    auto it = chunks_.find(path);
    if (it == chunks_.end()) return;
    // The chunk may be playing on several channels at once, and each must let go of it before it
    // is freed.
    for (int c = 0; c < kChannels; ++c) {
      if (Mix_GetChunk(c) == it->second) Mix_HaltChannel(c);
    }
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
  }
  int playEffect(const std::string& path, bool loop) override {
    Mix_Chunk* c = chunk(path);
    if (!c) return 0;
    // -1 asks for the first free channel; the result is -1 when there is none.
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return 0;
    Mix_Volume(channel, mixerVolume(effectsVolume_));
    // Ids count up rather than reusing channel numbers. If id 3 ran out on channel 0 and id 7
    // started there, owner_[0] is 7 and stopEffect(3) finds no match.
    int id = ++lastId_;
    owner_[channel] = id;
    return id;
  }
  void stopEffect(int id) override {
    for (int c = 0; c < kChannels; ++c) {
      if (owner_[c] == id) {
        Mix_HaltChannel(c);
        owner_[c] = 0;
      }
    }
  }
  void stopAllEffects() override {
    Mix_HaltChannel(-1);
    owner_.assign(kChannels, 0);
  }
  void pauseAllEffects() override { Mix_Pause(-1); }
  void resumeAllEffects() override { Mix_Resume(-1); }
  // Counts paused channels too, as Mix_Playing does not look at pausing.
  int activeEffects() const override { return Mix_Playing(-1); }
  void setEffectsVolume(float v) override {
    effectsVolume_ = v;
    Mix_Volume(-1, mixerVolume(v));
  }

 private:
  // Returns the cached chunk or decodes it on first use, and nullptr if decoding fails now or
  // failed before. The cache keeps ownership, so callers must not free the result, and it is valid
  // only until unloadEffect() or destruction.
  Mix_Chunk* chunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    if (failed_.count(path)) return nullptr;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) {
      fail(path);
      return nullptr;
    }
    chunks_[path] = c;
    return c;
  }

  // A file that cannot be decoded is reported once and not tried again.
  void fail(const std::string& path) {
    TLOGE(kTag, "%s: cannot decode the sound: %s", path.c_str(), Mix_GetError());
    failed_.insert(path);
  }

  bool opened_ = false;
  // Paths of music and effects alike; entries stay for the life of this backend, so a new start()
  // gives a file another chance.
  std::unordered_set<std::string> failed_;
  Mix_Music* music_ = nullptr;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;
  // Id last started on each channel, 0 for none. A sound that ends by itself leaves its id here
  // until the channel is used again or stopped.
  std::vector<int> owner_;
  int lastId_ = 0;
  // Kept so that playEffect() can apply the current volume to the channel it was given.
  float effectsVolume_ = 1.f;
};

}  // namespace

std::unique_ptr<AudioBackend> makeMixerAudioBackend() {
  auto backend = std::make_unique<MixerAudioBackend>();
  if (!backend->open()) return nullptr;
  return backend;
}

}  // namespace stage
