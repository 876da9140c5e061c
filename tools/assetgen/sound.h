#pragma once
// Synthesised sounds: short effects made of a few voices, and looping tunes written as note
// tracks. Output is 16-bit mono PCM in a WAV file, or MP3 through the lame encoder.
#include <string>
#include <vector>

#include "tools/assetgen/recipe_view.h"

namespace assetgen {

// Samples in -1..1 at the recipe's rate (default 44100).
std::vector<float> synthesise(const Spec& s, int& rate);
std::string encodeWav(const std::vector<float>& samples, int rate);
// Runs lame on a temporary WAV; empty on failure (message in error).
std::string encodeMp3(const std::string& wav, const std::string& lamePath, const std::string& tmpDir,
                      int kbps, std::string& error);

}  // namespace assetgen
