/*
 * Forwards the audio calls to the stage::Audio singleton; music is started or stopped only after
 * checking whether it is playing, effects without any check.
 */
#include "shell/audio_helpers.h"

#include "stage/data/audio.h"

void AudioPlayBgMusic(const std::string& file) {
  auto& audio = stage::Audio::instance();
  if (audio.isMusicPlaying()) return;
  audio.playMusic(file, true);
}

void AudioStopBgMusic() {
  auto& audio = stage::Audio::instance();
  if (audio.isMusicPlaying()) audio.stopMusic();
}

void AudioPlaySound(const std::string& file) { stage::Audio::instance().playEffect(file, false); }

void AudioSetVolume(float volume) { stage::Audio::instance().setEffectsVolume(volume); }
