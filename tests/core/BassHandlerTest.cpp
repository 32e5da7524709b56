/*
 * Tests the sound handler on audio made in memory. Each test builds TBassHandler objects from
 * generated WAV or MP3 bytes, or from a slice of a memory stream, then checks length, position and
 * playing state as Play, PlayLoop, Mute and ReStart are called. The fixture initialises the audio
 * library before each test and frees it after, so every handler lives inside one init/free pair.
 * Only the last test runs outside the fixture, to cover the uninitialised case. Timed checks poll
 * with WaitFor or sleep, so positions are compared with slack rather than exactly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "core/BassHandler.h"
#include "core/XQReader.h"
#include "tests/support/Mp3Maker.h"
#include "tests/support/WavMaker.h"
#include "tests/support/WaitFor.h"

namespace {

using namespace std::chrono_literals;

class BassHandlerTest : public ::testing::Test {
protected:
  // Runs under SDL's dummy audio driver, so no sound device is needed; the last argument 0 keeps a
  // driver already set in the environment.
  static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
  void SetUp() override { InitBass(); }
  void TearDown() override { FreeBass(); }
};

TEST_F(BassHandlerTest, OneSecondWavPlaysOnceFromTheBeginning) {
  TBassHandler sound(wavmaker::MakeSineWav(1.0));
  EXPECT_NEAR(sound.Length(), 1.0, 0.005);
  EXPECT_EQ(sound.Position(), 0.0);
  EXPECT_FALSE(sound.IsPlaying());

  sound.Play();
  EXPECT_TRUE(sound.IsPlaying());
  // Waiting until 0.2 s has played means a position below 0.2 after the second Play shows it went
  // back to the start, not that it never moved.
  ASSERT_TRUE(WaitFor([&] { return sound.Position() > 0.2; }));
  sound.Play();  // back to the beginning
  EXPECT_LT(sound.Position(), 0.2);
  EXPECT_TRUE(sound.IsPlaying());
}

TEST_F(BassHandlerTest, ShortEffectEndsButLoopingMusicGoesOn) {
  TBassHandler effect(wavmaker::MakeSineWav(0.1));
  TBassHandler music(wavmaker::MakeSineWav(0.1, 22050));
  effect.Play();
  music.PlayLoop();
  ASSERT_TRUE(WaitFor([&] { return !effect.IsPlaying(); }));
  // 250 ms is 2.5 lengths of the 0.1 s music, so it can still be playing only if it loops; a
  // position under its length shows it wrapped round.
  std::this_thread::sleep_for(250ms);
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_LT(music.Position(), music.Length());
}

TEST_F(BassHandlerTest, PlayLoopOnAPlayingStreamNeitherRestartsNorStops) {
  TBassHandler music(wavmaker::MakeSineWav(1.0));
  music.PlayLoop();
  ASSERT_TRUE(WaitFor([&] { return music.Position() > 0.1; }));
  const double before = music.Position();
  music.PlayLoop();
  EXPECT_TRUE(music.IsPlaying());
  // A position that did not go backwards shows the second PlayLoop left the stream running where
  // it was.
  EXPECT_GE(music.Position(), before);
}

TEST_F(BassHandlerTest, MuteSilencesEveryStreamAndReStartResumesThemAndLoopsTheMusic) {
  TBassHandler music(wavmaker::MakeSineWav(0.2));
  TBassHandler effect(wavmaker::MakeSineWav(1.0));
  music.Play();  // not looping yet: ReStart makes it loop
  effect.Play();
  ASSERT_TRUE(WaitFor([&] { return effect.Position() > 0.05; }));

  music.Mute();
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_FALSE(effect.IsPlaying());
  // Mute pauses rather than stops: the effect's position stays put while time passes, and ReStart
  // below continues from it.
  const double held = effect.Position();
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(effect.Position(), held);

  music.ReStart();
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_TRUE(effect.IsPlaying());
  std::this_thread::sleep_for(400ms);  // two lengths of the music
  EXPECT_TRUE(music.IsPlaying());
}

TEST_F(BassHandlerTest, CopiesItsBytesFromAStreamAtAnOffset) {
  const auto wav = wavmaker::MakeSineWav(0.5);
  std::vector<std::uint8_t> archive(1000, 0xAB);
  archive.insert(archive.end(), wav.begin(), wav.end());
  archive.insert(archive.end(), 500, 0xCD);
  TMemoryStream media(archive);

  TBassHandler sound(media, 1000, static_cast<std::int64_t>(wav.size()));
  // Rewinding the source after construction shows the handler already took bytes from offset 1000
  // onward; the 0xAB and 0xCD padding around the WAV must not be read.
  media.Seek(0, TSeekOrigin::soBeginning);  // the archive's reader moves on
  EXPECT_NEAR(sound.Length(), 0.5, 0.005);
  sound.Play();
  EXPECT_TRUE(sound.IsPlaying());
}

TEST_F(BassHandlerTest, SizePastTheEndCopiesOnlyWhatTheStreamHolds) {
  const auto wav = wavmaker::MakeSineWav(0.25);
  std::vector<std::uint8_t> archive(16, 0);
  archive.insert(archive.end(), wav.begin(), wav.end());
  TMemoryStream media(archive);
  // A size of 2^40 bytes reaches far past the stream's end, yet the length still matches the 0.25
  // s WAV, so only the bytes present are taken.
  TBassHandler sound(media, 16, std::int64_t{1} << 40);
  EXPECT_NEAR(sound.Length(), 0.25, 0.005);
}

TEST_F(BassHandlerTest, PayloadThatIsNoAudioIsSilent) {
  const std::string text = "<imgdir name=\"Game.img\"/>";
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      {"empty", {}},
      {"text", std::vector<std::uint8_t>(text.begin(), text.end())},
      {"zeros", std::vector<std::uint8_t>(2048, 0)},
  };
  for (const Case& c : cases) {
    TBassHandler sound(c.bytes);
    sound.Play();
    EXPECT_FALSE(sound.IsPlaying()) << c.name;
    sound.PlayLoop();
    EXPECT_FALSE(sound.IsPlaying()) << c.name;
    EXPECT_EQ(sound.Length(), 0.0) << c.name;
    EXPECT_EQ(sound.Position(), 0.0) << c.name;
  }
  // Offsets and sizes that select nothing give a silent stream too.
  TMemoryStream media(wavmaker::MakeSineWav(0.1));
  // Zero and negative sizes, a negative offset and an offset of 1 MiB into the short WAV each
  // select no usable bytes.
  for (const auto& [offset, size] : {std::pair<std::int64_t, std::int64_t>{0, 0}, {0, -5}, {-1, 100}, {1 << 20, 100}}) {
    TBassHandler sound(media, offset, size);
    sound.Play();
    EXPECT_FALSE(sound.IsPlaying()) << offset << " " << size;
    EXPECT_EQ(sound.Length(), 0.0);
  }
}

TEST_F(BassHandlerTest, Mp3HasAPlausibleLengthAndPlays) {
  TBassHandler sound(MakeSineMp3(1.0));
  // The decoder adds the encoder's delay and padding: a little over the second encoded.
  EXPECT_GT(sound.Length(), 0.95);
  EXPECT_LT(sound.Length(), 1.15);
  sound.Play();
  EXPECT_TRUE(sound.IsPlaying());
  EXPECT_TRUE(WaitFor([&] { return sound.Position() > 0.05; }));
}

TEST(BassHandlerSilentTest, WithoutInitBassEverySoundIsSilent) {
  // The test sits outside the fixture, so the handler is built with the library freed, and every
  // call on it must stay quiet.
  FreeBass();
  TBassHandler sound(wavmaker::MakeSineWav(0.5));
  sound.Play();
  sound.Mute();
  sound.ReStart();
  EXPECT_FALSE(sound.IsPlaying());
  EXPECT_EQ(sound.Length(), 0.0);
  EXPECT_EQ(sound.Position(), 0.0);
}

}  // namespace
