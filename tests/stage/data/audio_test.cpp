/*
 * Drives the shared Audio object with small WAV files that are generated for each test. Set-up
 * points the shared FileUtils at a temporary folder, so sounds are named relative to it. A test
 * first calls start, with true for the silent backend or false for the real mixer, and tear-down
 * goes back to silent because the object outlives the fixture. Failures to load are checked
 * through the returned ids and by counting file names in the captured error output.
 */
#include "stage/data/audio.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "stage/data/file_utils.h"
#include "temp_dir.h"

namespace {

using stage::Audio;
using stage::FileUtils;

// A mono 16-bit PCM WAV of a quiet tone.
void writeWav(const std::string& path, double seconds) {
  const uint32_t rate = 22050;
  const uint32_t samples = static_cast<uint32_t>(rate * seconds);
  std::vector<int16_t> pcm(samples);
  // A sawtooth of 50 samples between -1000 and 960, far below the 16-bit limits; at 22050 Hz it
  // repeats 441 times a second.
  for (uint32_t i = 0; i < samples; ++i) pcm[i] = static_cast<int16_t>((i % 50) * 40 - 1000);
  // Both helpers write the number's bytes as they lie in memory. WAV fields are little-endian, so
  // this relies on a little-endian machine.
  auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<char*>(&v), 4); };
  auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<char*>(&v), 2); };
  std::ofstream o(path, std::ios::binary);
  o.write("RIFF", 4);
  // The RIFF size counts everything after this field: 4 bytes for "WAVE", 24 for the format chunk
  // and 8 for the data header make 36, plus two bytes per sample. A 0.1 s file has 2205 samples,
  // so the field is 4446.
  u32(o, 36 + samples * 2);
  o.write("WAVEfmt ", 8);
  // The format chunk is 16 bytes long: PCM, one channel, the sample rate, the bytes per second, 2
  // bytes per sample frame and 16 bits per sample. The order and the widths are fixed by the
  // format.
  u32(o, 16);
  u16(o, 1);
  u16(o, 1);
  u32(o, rate);
  u32(o, rate * 2);
  u16(o, 2);
  u16(o, 16);
  o.write("data", 4);
  u32(o, samples * 2);
  o.write(reinterpret_cast<const char*>(pcm.data()), samples * 2);
}

int countOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeWav(dir.file("sl_sound/button.wav"), 0.1);
    writeWav(dir.file("bg.wav"), 2.0);
    // The first four bytes match a real WAV and the rest does not, so the damage only shows when
    // the content is decoded.
    std::ofstream(dir.file("broken.wav"), std::ios::binary) << "RIFF but not really a sound";
    FileUtils::instance().setResourceRoot(dir.path());
    FileUtils::instance().setSearchPaths({});
  }
  void TearDown() override { Audio::instance().start(true); }
  stagetest::TempDir dir;
  Audio& audio = Audio::instance();

 public:
  // The folder has to exist before SetUp writes into it, since opening an output stream creates no
  // directories.
  AudioTest() { FileUtils::createDirectory(dir.file("sl_sound")); }
};

TEST_F(AudioTest, SilentBackendKeepsTheStateOfMusicAndEffects) {
  audio.start(true);
  EXPECT_TRUE(audio.isSilent());
  EXPECT_STREQ(audio.backendName(), "silent");

  audio.playMusic("bg.wav");
  EXPECT_TRUE(audio.isMusicPlaying());
  EXPECT_EQ(audio.currentMusic(), "bg.wav");
  audio.pauseMusic();
  EXPECT_FALSE(audio.isMusicPlaying());
  EXPECT_TRUE(audio.isMusicPaused());
  audio.resumeMusic();
  EXPECT_TRUE(audio.isMusicPlaying());
  audio.stopMusic();
  EXPECT_FALSE(audio.isMusicPlaying());
  EXPECT_EQ(audio.currentMusic(), "");
  audio.resumeMusic();
  EXPECT_FALSE(audio.isMusicPlaying()) << "resuming after a stop plays nothing";

  // In the silent backend a one-shot effect gets an id but is over at once, so only the looping
  // one is counted below.
  int a = audio.playEffect("sl_sound/button.wav");
  int b = audio.playEffect("sl_sound/button.wav", true);
  EXPECT_GT(a, 0);
  EXPECT_GT(b, a);
  EXPECT_EQ(audio.activeEffectCount(), 1) << "only the looping effect is still sounding";
  audio.pauseAllEffects();
  EXPECT_TRUE(audio.effectsPaused());
  audio.resumeAllEffects();
  EXPECT_FALSE(audio.effectsPaused());
  audio.stopAllEffects();
  EXPECT_EQ(audio.activeEffectCount(), 0);
}

TEST_F(AudioTest, VolumesAreClampedToTheUnitRange) {
  audio.start(true);
  audio.setMusicVolume(1.7f);
  EXPECT_EQ(audio.musicVolume(), 1.f);
  audio.setEffectsVolume(-0.5f);
  EXPECT_EQ(audio.effectsVolume(), 0.f);
  audio.setEffectsVolume(0.25f);
  EXPECT_EQ(audio.effectsVolume(), 0.25f);
  // The volumes live in the shared object, so they are put back for the tests that follow.
  audio.setMusicVolume(1.f);
  audio.setEffectsVolume(1.f);
}

TEST_F(AudioTest, AMissingFileIsLoggedOnceAndPlaysNothing) {
  audio.start(true);
  testing::internal::CaptureStderr();
  // An id of 0 means that nothing was started; real ids are greater than 0.
  EXPECT_EQ(audio.playEffect("sl_sound/nothing.mp3"), 0);
  EXPECT_EQ(audio.playEffect("sl_sound/nothing.mp3"), 0);
  audio.playMusic("music/none.mp3");
  audio.playMusic("music/none.mp3");
  EXPECT_FALSE(audio.preloadEffect("sl_sound/nothing.mp3"));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(audio.isMusicPlaying());
  // Two plays and a preload of the same missing effect leave one line between them, and the two
  // tries at the music leave one for its own name.
  EXPECT_EQ(countOf(log, "sl_sound/nothing.mp3"), 1) << log;
  EXPECT_EQ(countOf(log, "music/none.mp3"), 1) << log;
}

TEST_F(AudioTest, TheMixerPlaysStopsAndRefusesDamagedFiles) {
  // SDL reads this variable when audio is opened, so it has to be set before start. The dummy
  // driver needs no sound hardware.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  audio.start(false);
  if (audio.isSilent()) GTEST_SKIP() << "no audio output can be opened here";
  EXPECT_STREQ(audio.backendName(), "sdl-mixer");

  audio.playMusic("bg.wav", true);
  EXPECT_TRUE(audio.isMusicPlaying());
  audio.pauseMusic();
  EXPECT_TRUE(audio.isMusicPaused());
  EXPECT_FALSE(audio.isMusicPlaying());
  audio.resumeMusic();
  EXPECT_TRUE(audio.isMusicPlaying());
  audio.stopMusic();
  EXPECT_FALSE(audio.isMusicPlaying());

  // Both effects loop because the file lasts only 0.1 s; a one-shot could end by itself before the
  // counts are checked.
  int first = audio.playEffect("sl_sound/button.wav", true);
  int second = audio.playEffect("sl_sound/button.wav", true);
  ASSERT_GT(first, 0);
  ASSERT_GT(second, first);
  EXPECT_EQ(audio.activeEffectCount(), 2);
  audio.stopEffect(first);
  EXPECT_EQ(audio.activeEffectCount(), 1) << "stopping one id leaves the other sounding";
  // The first id is already stopped. Using it again must not hit the other effect, which is still
  // playing.
  audio.stopEffect(first);
  EXPECT_EQ(audio.activeEffectCount(), 1) << "a stale id stops nothing";
  audio.stopAllEffects();
  EXPECT_EQ(audio.activeEffectCount(), 0);

  testing::internal::CaptureStderr();
  EXPECT_EQ(audio.playEffect("broken.wav"), 0);
  EXPECT_EQ(audio.playEffect("broken.wav"), 0);
  audio.playMusic("broken.wav");
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(audio.isMusicPlaying());
  // Effects and music share the memory of what was reported: three failed tries through two
  // different calls still give a single line.
  EXPECT_EQ(countOf(log, "broken.wav"), 1) << log;
}

}  // namespace
