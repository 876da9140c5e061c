/*
 * Turns a recipe into samples and the samples into WAV or MP3 bytes. synthesise reads either
 * numbered voices or note tracks, and addTone mixes each tone into one float buffer, so
 * overlapping tones add up and may pass 1 until a final gain brings the loudest sample to the
 * wanted peak. encodeWav packs that buffer as PCM, and encodeMp3 takes finished WAV bytes, not
 * samples, and passes them to lame through temporary files. One random source, seeded from the
 * recipe's name, serves the tones in turn, so their order shapes any noise.
 */
#include "tools/assetgen/sound.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>

#include "tools/assetgen/draw.h"
#include "tools/assetgen/image_io.h"

extern char** environ;

namespace assetgen {
namespace {

// phase counts cycles, not radians, and only its fraction matters: 2.25 and 0.25 give the same
// value. Square and saw stop at 0.6 and 0.7, below the full swing of sine and triangle. Noise
// ignores the phase and draws once per sample.
double wave(const std::string& kind, double phase, Rng& rng) {
  double p = phase - std::floor(phase);
  if (kind == "sine") return std::sin(2 * M_PI * p);
  if (kind == "triangle") return 4 * std::fabs(p - 0.5) - 1;
  if (kind == "square") return p < 0.5 ? 0.6 : -0.6;
  if (kind == "saw") return (2 * p - 1) * 0.7;
  if (kind == "noise") return rng.next() * 2 - 1;
  // a soft bell: a sine with a quiet octave above
  if (kind == "bell") return 0.8 * std::sin(2 * M_PI * p) + 0.2 * std::sin(4 * M_PI * p);
  return 0;
}

bool knownWave(const std::string& k) {
  return k == "sine" || k == "triangle" || k == "square" || k == "saw" || k == "noise" || k == "bell";
}

// "A4", "C#5", "Bb3" to hertz; 0 for a rest.
double noteHz(const Spec& s, const std::string& n) {
  static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G, semitones above C
  if (n.size() < 2 || n[0] < 'A' || n[0] > 'G') s.fail("'" + n + "' is not a note like C4 or F#5");
  int semi = base[n[0] - 'A'];
  size_t at = 1;
  if (n[at] == '#') semi++, at++;
  else if (n[at] == 'b') semi--, at++;
  if (at >= n.size() || !isdigit(static_cast<unsigned char>(n[at]))) s.fail("'" + n + "' lacks an octave");
  int octave = n[at] - '0';
  // A4 is number 69. Bb3 has semi 11 - 1 = 10, so (3 + 1) * 12 + 10 = 58, eleven semitones below
  // A4 or about 233 Hz.
  int midi = (octave + 1) * 12 + semi;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Mixes one tone of dur + release seconds into out. The pitch moves in a straight line from f0 to
// f1 over dur and stays at f1 through the release.
void addTone(std::vector<float>& out, int rate, const std::string& kind, double f0, double f1,
             double start, double dur, double attack, double release, double vol, bool wrap, Rng& rng) {
  const size_t total = out.size();
  const long first = static_cast<long>(start * rate);
  const long n = static_cast<long>((dur + release) * rate);
  double phase = 0;
  for (long i = 0; i < n; ++i) {
    double t = double(i) / rate;
    double f = f0 + (f1 - f0) * std::min(1.0, t / std::max(dur, 1e-6));
    // Summing f / rate sample by sample keeps the wave continuous while the pitch slides; taking f
    // * t afresh would sound the wrong pitch during a glide.
    phase += f / rate;
    // A linear rise over attack, full level until dur, then a decay down to exp(-5), about 0.7 %
    // of full level, when the release ends, so the cut to 0 leaves no audible step.
    double env = t < attack ? t / attack : t < dur ? 1.0 : std::exp(-(t - dur) * 5.0 / std::max(release, 1e-3));
    if (t >= dur + release) env = 0;
    long at = first + i;
    if (at >= static_cast<long>(total)) {
      if (!wrap) break;
      at %= static_cast<long>(total);  // tails of a loop ring on into its start
    }
    out[at] += static_cast<float>(wave(kind, phase, rng) * env * vol);
  }
}

}  // namespace

std::vector<float> synthesise(const Spec& s, int& rate) {
  rate = static_cast<int>(s.num("rate", 44100));
  if (rate < 8000 || rate > 48000) s.fail("rate is 8000..48000");
  Rng rng(hashName(s.recipe().name.c_str()));
  std::string kind = s.need("kind");
  std::vector<float> out;
  if (kind == "effect") {
    double length = s.num("length", 0.3);
    if (length <= 0 || length > 10) s.fail("length is 0..10 s");
    out.assign(static_cast<size_t>(length * rate), 0.f);
    // An empty voice is skipped and does not end the list, so the numbers may have gaps.
    for (int i = 1; i <= 12; ++i) {
      std::string v = s.str("voice" + std::to_string(i));
      if (v.empty()) continue;
      // WAVE HZ[>HZ] START DURATION [VOLUME] [RELEASE]
      std::istringstream in(v);
      std::string w, freq;
      // VOLUME and RELEASE are optional: when the text ends before them, the failed read leaves
      // these defaults in place.
      double start = 0, dur = 0.1, vol = 0.5, release = 0.08;
      if (!(in >> w >> freq >> start >> dur)) s.fail("voice" + std::to_string(i) + " reads WAVE HZ START DURATION [VOLUME] [RELEASE]");
      in >> vol >> release;
      if (!knownWave(w)) s.fail("unknown wave '" + w + "'");
      double f0 = 0, f1 = 0;
      size_t arrow = freq.find('>');
      // "880>440" slides from 880 to 440 Hz. Without an arrow, substr takes the whole text and f1
      // equals f0, a steady pitch.
      f0 = std::atof(freq.substr(0, arrow).c_str());
      f1 = arrow == std::string::npos ? f0 : std::atof(freq.substr(arrow + 1).c_str());
      addTone(out, rate, w, f0, f1, start, dur, 0.004, release, vol, false, rng);
    }
  } else if (kind == "tune") {
    double bpm = s.num("tempo", 90), step = s.num("step", 0.5);  // beats per token
    // At the defaults a token lasts 60 / 90 * 0.5 = 0.333 s, so a tune of 16 tokens loops after
    // 5.33 s.
    double stepSec = 60.0 / bpm * step;
    size_t longest = 0;
    struct Track {
      std::vector<std::string> tokens;
      std::string wave;
      double vol;
    };
    std::vector<Track> tracks;
    for (int i = 1; i <= 8; ++i) {
      std::string notes = s.str("track" + std::to_string(i));
      if (notes.empty()) continue;
      Track t;
      std::istringstream in(notes);
      std::string tok;
      while (in >> tok)
        if (tok != "|") t.tokens.push_back(tok);
      t.wave = s.str("wave" + std::to_string(i), "triangle");
      if (!knownWave(t.wave)) s.fail("unknown wave '" + t.wave + "'");
      t.vol = s.num("volume" + std::to_string(i), 0.3);
      longest = std::max(longest, t.tokens.size());
      tracks.push_back(std::move(t));
    }
    if (tracks.empty()) s.fail("a tune needs track1");
    out.assign(static_cast<size_t>(longest * stepSec * rate), 0.f);
    for (const Track& t : tracks) {
      // A track shorter than the longest repeats until the loop ends.
      for (size_t k = 0; k < longest; ++k) {
        const std::string& tok = t.tokens[k % t.tokens.size()];
        if (tok == "-" || tok == ".") continue;
        // Each "-" after a note lengthens it by a step, read across the track's repeat but not
        // past the loop's end. At the default tempo "C4 - - E4" holds C4 for 3 * 0.333 * 0.9 = 0.9
        // s, then lets it ring for 0.5 s, over the start of E4 at 1 s.
        size_t held = 1;
        while (k + held < longest && t.tokens[(k + held) % t.tokens.size()] == "-") ++held;
        addTone(out, rate, t.wave, noteHz(s, tok), noteHz(s, tok), k * stepSec, held * stepSec * 0.9,
                0.02, stepSec * 1.5, t.vol, true, rng);
      }
    }
  } else {
    s.fail("a sound's kind is effect or tune");
  }
  // Normalise to the wanted peak so every effect sits at the same loudness.
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::fabs(v));
  // A silent buffer gets gain 0, which avoids dividing by zero. With the default peak, a loudest
  // sample of 1.4 gives 0.7 / 1.4 = 0.5.
  double gain = peak > 0 ? s.num("peak", 0.7) / peak : 0;
  for (float& v : out) v = static_cast<float>(v * gain);
  // Short fades at both ends prevent clicks; a loop keeps its ends as they are.
  if (kind == "effect") {
    // 4 ms is 176 samples at 44100 Hz. The cap at half the buffer keeps the two ramps from
    // overlapping in a very short effect.
    size_t fade = std::min<size_t>(out.size() / 2, static_cast<size_t>(rate * 0.004));
    for (size_t i = 0; i < fade; ++i) {
      out[i] *= float(i) / fade;
      out[out.size() - 1 - i] *= float(i) / fade;
    }
  }
  return out;
}

std::string encodeWav(const std::vector<float>& samples, int rate) {
  std::string b;
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 255); };
  auto u16 = [&](uint16_t v) { b += char(v & 255); b += char(v >> 8); };
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  b += "RIFF";
  // The RIFF size leaves out the tag and this field itself: 36 further header bytes plus the
  // samples.
  u32(36 + dataBytes);
  b += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  b += "data";
  u32(dataBytes);
  for (float v : samples) {
    // Clamping keeps the value within 16 bits when the peak is set above 1. 0.5 gives 16383.5,
    // which rounds to 16384 and is stored low byte first as 00 40.
    long q = std::lround(std::clamp(v, -1.f, 1.f) * 32767.0);
    u16(static_cast<uint16_t>(static_cast<int16_t>(q)));
  }
  return b;
}

std::string encodeMp3(const std::string& wav, const std::string& lamePath, const std::string& tmpDir,
                      int kbps, std::string& error) {
  std::string base = tmpDir + "/assetgen-" + std::to_string(getpid()) + "-" +
                     std::to_string(reinterpret_cast<uintptr_t>(&wav) & 0xffff);
  std::string in = base + ".wav", out = base + ".mp3";
  if (!writeIfChanged(in, wav)) {
    error = "cannot write " + in;
    return "";
  }
  std::string rate = std::to_string(kbps);
  // Constant bit rate, no ReplayGain scan: the same input always gives the same bytes.
  const char* argv[] = {lamePath.c_str(), "--quiet", "--noreplaygain", "-m", "m", "-b", rate.c_str(),
                        in.c_str(), out.c_str(), nullptr};
  pid_t pid;
  // There is no shell and no PATH search: lamePath must name the program's file itself, and paths
  // with spaces need no quoting.
  int rc = posix_spawn(&pid, lamePath.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ);
  std::string bytes;
  if (rc != 0) {
    error = "cannot run " + lamePath;
  } else {
    int status = 0;
    waitpid(pid, &status, 0);
    // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED comes first. An empty MP3
    // counts as a failure too, since an empty result is how this function reports one.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !readFile(out, bytes) || bytes.empty()) {
      error = lamePath + " failed on " + in;
      bytes.clear();
    }
  }
  std::remove(in.c_str());
  std::remove(out.c_str());
  return bytes;
}

}  // namespace assetgen
