/*
 * Encodes a sine tone to MP3 in memory with LAME: the encoder is set for mono at 64 kbit/s, the
 * tone is sampled into 16-bit PCM, then encoded, flushed into the same buffer and trimmed to the
 * bytes written.
 */
#include "tests/support/Mp3Maker.h"

#include <lame/lame.h>

#include <cmath>
#include <memory>
#include <stdexcept>

std::vector<std::uint8_t> MakeSineMp3(double Seconds, int SampleRate, double Frequency) {
  // lame_close runs on every way out, the throws below included.
  std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)> lame(lame_init(), lame_close);
  if (!lame) throw std::runtime_error("lame_init failed");
  lame_set_in_samplerate(lame.get(), SampleRate);
  lame_set_out_samplerate(lame.get(), SampleRate);
  lame_set_num_channels(lame.get(), 1);
  lame_set_mode(lame.get(), MONO);
  lame_set_brate(lame.get(), 64);
  lame_set_bWriteVbrTag(lame.get(), 0);
  if (lame_init_params(lame.get()) < 0) throw std::runtime_error("lame_init_params failed");

  // The sample count is rounded: 0.5 s at 44100 Hz gives 22050.
  const int frames = static_cast<int>(std::lround(Seconds * SampleRate));
  std::vector<short> pcm(static_cast<std::size_t>(frames));
  const double step = 2.0 * 3.14159265358979323846 * Frequency / SampleRate;
  // 8192 is a quarter of the 16-bit full scale.
  for (int i = 0; i < frames; ++i) pcm[i] = static_cast<short>(std::lround(8192.0 * std::sin(step * i)));

  // Worst case per the encoder's documentation: 1.25 * samples + 7200.
  std::vector<std::uint8_t> out(static_cast<std::size_t>(frames + frames / 4 + 7200 + 7200));
  const int written =
      lame_encode_buffer(lame.get(), pcm.data(), pcm.data(), frames, out.data(), static_cast<int>(out.size()));
  if (written < 0) throw std::runtime_error("lame_encode_buffer failed");
  // The flushed frames follow the encoded bytes, in the room left over.
  const int flushed = lame_encode_flush(lame.get(), out.data() + written, static_cast<int>(out.size()) - written);
  if (flushed < 0) throw std::runtime_error("lame_encode_flush failed");
  out.resize(static_cast<std::size_t>(written + flushed));
  return out;
}
