// The shared audio calls: a screen asking for its tune again does not restart the music.
#include <gtest/gtest.h>

#include <fstream>

#include "menu_test_host.h"
#include "shell/audio_helpers.h"
#include "stage/data/audio.h"
#include "stage/data/file_utils.h"

namespace {

class AudioHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& files = stage::FileUtils::instance();
    files.setResourceRoot(menutest::store().dir());
    // The FileUtils object is shared, so folders set by an earlier test are dropped and the names
    // below resolve in the temporary directory.
    files.setSearchPaths({});
    // One character is enough content, since the tests look at the player's state and not at
    // sound. Each stream closes at once, so the files are complete before use.
    for (const char* name : {"menu.mp3", "game.mp3", "tap.wav"}) std::ofstream(menutest::store().dir() + "/" + name) << "x";
    stage::Audio::instance().start(true);
  }
  // The player outlives the test. Music left running would make the next test's AudioPlayBgMusic a
  // call without effect.
  void TearDown() override { stage::Audio::instance().stopMusic(); }
};

TEST_F(AudioHelpersTest, BackgroundMusicStartsOnlyWhenNoneIsPlaying) {
  auto& audio = stage::Audio::instance();
  AudioPlayBgMusic("menu.mp3");
  EXPECT_TRUE(audio.isMusicPlaying());
  EXPECT_EQ(audio.currentMusic(), "menu.mp3");
  AudioPlayBgMusic("game.mp3");
  EXPECT_EQ(audio.currentMusic(), "menu.mp3") << "the tune that plays goes on";
  AudioStopBgMusic();
  EXPECT_FALSE(audio.isMusicPlaying());
  AudioStopBgMusic();  // nothing playing: nothing to do
  // Only after the stop is a different tune accepted.
  AudioPlayBgMusic("game.mp3");
  EXPECT_EQ(audio.currentMusic(), "game.mp3");
}

TEST_F(AudioHelpersTest, EffectsPlayOnceAtTheVolumeSet) {
  auto& audio = stage::Audio::instance();
  AudioSetVolume(0.25f);
  EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.25f);
  AudioPlaySound("tap.wav");
  EXPECT_EQ(audio.activeEffectCount(), 0) << "a one-shot effect does not loop";
  // A sound effect must not count as music, or it would block the next tune.
  EXPECT_FALSE(audio.isMusicPlaying());
}

}  // namespace
