// The backend without a device: it keeps the state a player would hear. A one-shot effect has no
// length here, so it counts as finished at once; a looping one sounds until stopped.
#include <set>

#include "stage/data/audio_backend.h"

namespace stage {

namespace {

class SilentAudioBackend : public AudioBackend {
 public:
  const char* name() const override { return "silent"; }
  bool silent() const override { return true; }

  bool playMusic(const std::string&, bool) override {
    musicOn_ = true;
    paused_ = false;
    return true;
  }
  void stopMusic() override { musicOn_ = paused_ = false; }
  void pauseMusic() override { paused_ = musicOn_; }
  void resumeMusic() override { paused_ = false; }
  bool musicActive() const override { return musicOn_; }
  bool musicPaused() const override { return paused_; }
  void setMusicVolume(float) override {}

  bool loadEffect(const std::string&) override { return true; }
  void unloadEffect(const std::string&) override {}
  int playEffect(const std::string&, bool loop) override {
    int id = ++lastId_;
    if (loop) looping_.insert(id);
    return id;
  }
  void stopEffect(int id) override { looping_.erase(id); }
  void stopAllEffects() override { looping_.clear(); }
  void pauseAllEffects() override {}
  void resumeAllEffects() override {}
  int activeEffects() const override { return static_cast<int>(looping_.size()); }
  void setEffectsVolume(float) override {}

 private:
  bool musicOn_ = false;
  bool paused_ = false;
  int lastId_ = 0;
  std::set<int> looping_;
};

}  // namespace

std::unique_ptr<AudioBackend> makeSilentAudioBackend() {
  return std::make_unique<SilentAudioBackend>();
}

}  // namespace stage
