/*
 * Checks the sound output and its streams: opening the shared output at 44100 Hz, decoding
 * generated WAV bytes to their length at several source rates, one-shot and looped playback, a
 * pause and resume that reach every stream, silent streams for bytes that are no audio or when no
 * device opens, and the mixed samples read back through SDL's disk driver. SetUp opens the output
 * and TearDown closes it. Tests that need another driver close it first and set SDL_AUDIODRIVER
 * only around their own open, then restore it so later tests get the driver chosen at suite start.
 * Playback progress is polled with WaitFor.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <algorithm>
#include <vector>

#include "platform/sound/SoundOutput.h"
#include "platform/sound/SoundStream.h"
#include "tests/support/WavMaker.h"
#include "tests/support/WaitFor.h"

namespace {

using namespace std::chrono_literals;

class SoundTest : public ::testing::Test {
protected:
  // Overwrite flag 0 keeps a driver the environment already names; otherwise SDL's dummy driver
  // lets the suite run without sound hardware.
  static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
  void SetUp() override { ASSERT_TRUE(OpenSoundOutput()); }
  void TearDown() override { CloseSoundOutput(); }
};

TEST_F(SoundTest, OpensAt44100AndTwiceIsHarmless) {
  EXPECT_TRUE(SoundOutputOpen());
  EXPECT_EQ(SoundOutputRate(), 44100);
  // Opening an output that is already open still reports success, and closing twice leaves it
  // closed with a rate of 0.
  EXPECT_TRUE(OpenSoundOutput());
  CloseSoundOutput();
  CloseSoundOutput();
  EXPECT_FALSE(SoundOutputOpen());
  EXPECT_EQ(SoundOutputRate(), 0);
}

TEST_F(SoundTest, WavDecodesToItsLengthAtAnySourceRate) {
  struct Case {
    double seconds;
    int rate;
    int channels;
  };
  // The reported length must match the requested duration within 5 ms whatever the source rate or
  // channel count.
  for (const Case c : {Case{1.0, 44100, 1}, Case{0.5, 22050, 2}, Case{0.25, 48000, 1}}) {
    const auto bytes = wavmaker::MakeSineWav(c.seconds, c.rate, c.channels);
    SoundStream stream(bytes.data(), bytes.size());
    EXPECT_TRUE(stream.HasAudio());
    EXPECT_NEAR(stream.LengthSeconds(), c.seconds, 0.005) << c.rate << " Hz";
    EXPECT_EQ(stream.PositionSeconds(), 0.0);
    EXPECT_FALSE(stream.IsPlaying());
  }
}

TEST_F(SoundTest, OneShotPlaysToItsEndAndStops) {
  const auto bytes = wavmaker::MakeSineWav(0.2);
  SoundStream stream(bytes.data(), bytes.size());
  stream.Play();
  EXPECT_TRUE(stream.IsPlaying());
  ASSERT_TRUE(WaitFor([&] { return !stream.IsPlaying(); }));
  // Once a one-shot has finished, its position rests exactly at its length.
  EXPECT_DOUBLE_EQ(stream.PositionSeconds(), stream.LengthSeconds());

  // Play starts again from the beginning.
  stream.Play();
  EXPECT_TRUE(stream.IsPlaying());
  // A position below the length shows that the second Play restarted from the beginning rather
  // than staying at the end.
  EXPECT_LT(stream.PositionSeconds(), stream.LengthSeconds());
}

TEST_F(SoundTest, LoopPlaysOnPastTheEnd) {
  const auto bytes = wavmaker::MakeSineWav(0.1);
  SoundStream stream(bytes.data(), bytes.size());
  stream.PlayLoop();
  // 400 ms is four times the 0.1 s clip, so a one-shot would have stopped; a looping stream is
  // still playing with its position wrapped back under the length.
  std::this_thread::sleep_for(400ms);
  EXPECT_TRUE(stream.IsPlaying());
  EXPECT_LT(stream.PositionSeconds(), stream.LengthSeconds());
  stream.Stop();
  EXPECT_FALSE(stream.IsPlaying());
}

TEST_F(SoundTest, PlayLoopOnAPlayingStreamGoesOnFromWhereItIs) {
  const auto bytes = wavmaker::MakeSineWav(1.0);
  SoundStream stream(bytes.data(), bytes.size());
  stream.Play();
  // Waiting past 0.1 s first means a restart by PlayLoop would show as a drop in position.
  ASSERT_TRUE(WaitFor([&] { return stream.PositionSeconds() > 0.1; }));
  const double before = stream.PositionSeconds();
  stream.PlayLoop();
  EXPECT_TRUE(stream.IsPlaying());
  EXPECT_GE(stream.PositionSeconds(), before);
}

TEST_F(SoundTest, PauseHoldsEveryStreamAndResumeGoesOn) {
  const auto music = wavmaker::MakeSineWav(1.0, 44100, 2);
  const auto effect = wavmaker::MakeSineWav(1.0, 22050, 1, 880.0);
  SoundStream a(music.data(), music.size());
  SoundStream b(effect.data(), effect.size());
  a.PlayLoop();
  b.Play();
  ASSERT_TRUE(WaitFor([&] { return a.PositionSeconds() > 0.05 && b.PositionSeconds() > 0.05; }));

  // The pause is global: both streams report not playing, and their positions must not move during
  // the 150 ms sleep.
  PauseSoundOutput();
  EXPECT_TRUE(SoundOutputPaused());
  EXPECT_FALSE(a.IsPlaying());
  EXPECT_FALSE(b.IsPlaying());
  const double heldA = a.PositionSeconds();
  const double heldB = b.PositionSeconds();
  std::this_thread::sleep_for(150ms);
  EXPECT_EQ(a.PositionSeconds(), heldA);
  EXPECT_EQ(b.PositionSeconds(), heldB);

  ResumeSoundOutput();
  EXPECT_TRUE(a.IsPlaying());
  EXPECT_TRUE(b.IsPlaying());
  EXPECT_TRUE(WaitFor([&] { return a.PositionSeconds() > heldA && b.PositionSeconds() > heldB; }));
}

TEST_F(SoundTest, BytesThatAreNoAudioGiveASilentStream) {
  const std::string text = "this is a line of text and no sound at all";
  // Empty bytes, 4096 zero bytes, plain text and a truncated RIFF header: none of them may decode
  // to audio.
  const std::vector<std::vector<std::uint8_t>> payloads = {
      {},
      std::vector<std::uint8_t>(4096, 0),
      std::vector<std::uint8_t>(text.begin(), text.end()),
      {'R', 'I', 'F', 'F', 1, 2, 3},
  };
  for (const auto& bytes : payloads) {
    SoundStream stream(bytes.data(), bytes.size());
    EXPECT_FALSE(stream.HasAudio()) << bytes.size() << " bytes";
    // Neither kind of play may start a stream that has no audio.
    stream.Play();
    stream.PlayLoop();
    EXPECT_FALSE(stream.IsPlaying());
    EXPECT_EQ(stream.LengthSeconds(), 0.0);
    EXPECT_EQ(stream.PositionSeconds(), 0.0);
  }
}

TEST_F(SoundTest, WithoutAnAudioDeviceEverythingIsSilent) {
  CloseSoundOutput();
  const char* saved = std::getenv("SDL_AUDIODRIVER");
  // The value is copied because a later setenv may overwrite the storage that getenv's pointer
  // refers to.
  const std::string previous = saved ? saved : "";
  setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);
  const bool opened = OpenSoundOutput();
  // The driver is restored before the assertion, so a failure here cannot leave the bogus driver
  // in place for later tests.
  if (saved)
    setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  ASSERT_FALSE(opened);
  EXPECT_FALSE(SoundOutputOpen());

  const auto bytes = wavmaker::MakeSineWav(0.5);
  // With no output open, even valid WAV bytes give a stream of length 0, and play, pause, resume
  // and loop all leave it silent.
  SoundStream stream(bytes.data(), bytes.size());
  stream.Play();
  PauseSoundOutput();
  ResumeSoundOutput();
  stream.PlayLoop();
  EXPECT_FALSE(stream.IsPlaying());
  EXPECT_EQ(stream.LengthSeconds(), 0.0);
  EXPECT_EQ(stream.PositionSeconds(), 0.0);
}

TEST_F(SoundTest, ClosingTheOutputStopsStreamsThatOutliveIt) {
  const auto bytes = wavmaker::MakeSineWav(1.0);
  SoundStream stream(bytes.data(), bytes.size());
  stream.PlayLoop();
  // Closing the output stops a stream that is still alive, and a later Play does not restart it.
  CloseSoundOutput();
  EXPECT_FALSE(stream.IsPlaying());
  stream.Play();
  EXPECT_FALSE(stream.IsPlaying());
}

// SDL's disk driver writes what the output receives to a file, so the mixed samples can be read back.
TEST_F(SoundTest, OutputCarriesTheMixedSamples) {
  CloseSoundOutput();
  char path[] = "/tmp/brackenmoor-sound-XXXXXX";
  // mkstemp creates a uniquely named file; its descriptor is closed at once because only the path
  // is handed to SDL.
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  const char* saved = std::getenv("SDL_AUDIODRIVER");
  const std::string previous = saved ? saved : "";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path, 1);
  const bool opened = OpenSoundOutput();
  if (saved)
    setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  // Some SDL builds lack the disk driver, so the test is skipped, after removing the temporary
  // file.
  if (!opened) {
    std::remove(path);
    GTEST_SKIP() << "SDL has no disk audio driver";
  }
  {
    // Two simultaneous streams of amplitude 8192 each: the loud one alone peaks near 8192, and the
    // mixed sum may reach but never exceed their total.
    const auto loud = wavmaker::MakeSineWav(0.3, 44100, 1, 440.0);
    SoundStream a(loud.data(), loud.size());
    SoundStream b(loud.data(), loud.size());
    // Stream a plays alone first, so one part of the file holds a single stream; then a and b play
    // together and are summed.
    a.Play();
    ASSERT_TRUE(WaitFor([&] { return !a.IsPlaying(); }));
    b.Play();
    a.Play();
    ASSERT_TRUE(WaitFor([&] { return !a.IsPlaying() && !b.IsPlaying(); }));
  }
  CloseSoundOutput();
  std::ifstream file(path, std::ios::binary);
  const std::vector<char> raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::remove(path);
  // 44100 frames × 4 bytes (two 16-bit channels) × 0.6 s = 105840 bytes.
  ASSERT_GE(raw.size(), 44100u * 4u * 6u / 10u);  // at least the 0.6 s played, 16-bit stereo
  const auto* samples = reinterpret_cast<const std::int16_t*>(raw.data());
  int peak = 0;
  std::size_t loudSamples = 0;
  // The bytes are read as interleaved 16-bit samples, so both channels are counted.
  for (std::size_t i = 0; i < raw.size() / 2; ++i) {
    peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    if (std::abs(samples[i]) > 4000) ++loudSamples;
  }
  EXPECT_GT(peak, 8000);
  // A peak above 8000 comes from one stream; the limit of 16384 is the sum of the two 8192
  // amplitudes.
  EXPECT_LE(peak, 16384);
  EXPECT_GT(loudSamples, 44100u / 2u);  // a sine spends about two thirds of its time above half scale
}

}  // namespace
