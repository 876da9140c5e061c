#pragma once
// The small audio calls the games share. None of them reads the profile's sound or music
// switches: callers check MyUserHelper::GetMusicSwitch / GetSoundSwitch first.
#include <string>

// Starts file as looping background music, unless some background music is playing already
// (so a screen that asks for its tune on every entry does not restart it).
void AudioPlayBgMusic(const std::string& file);
// Stops the background music when it is playing.
void AudioStopBgMusic();
// Plays a sound effect once.
void AudioPlaySound(const std::string& file);
// The sound-effect volume, 0..1.
void AudioSetVolume(float volume);
