#pragma once
// Small PCM WAV files made in memory for the sound tests. Header-only, so that the platform suite,
// which links no support library, can use it too.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace wavmaker {

inline void PutLE(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// A 16-bit PCM WAV holding a sine tone of Seconds length (a quarter of full scale, every channel alike).
inline std::vector<std::uint8_t> MakeSineWav(double Seconds, int SampleRate = 44100, int Channels = 1,
                                             double Frequency = 440.0) {
  const auto frames = static_cast<std::uint32_t>(std::lround(Seconds * SampleRate));
  const std::uint32_t blockAlign = 2u * static_cast<std::uint32_t>(Channels);
  const std::uint32_t dataBytes = frames * blockAlign;
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  PutLE(out, 36 + dataBytes, 4);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutLE(out, 16, 4);
  PutLE(out, 1, 2);  // PCM
  PutLE(out, static_cast<std::uint32_t>(Channels), 2);
  PutLE(out, static_cast<std::uint32_t>(SampleRate), 4);
  PutLE(out, static_cast<std::uint32_t>(SampleRate) * blockAlign, 4);
  PutLE(out, blockAlign, 2);
  PutLE(out, 16, 2);
  PutTag(out, "data");
  PutLE(out, dataBytes, 4);
  const double step = 2.0 * 3.14159265358979323846 * Frequency / SampleRate;
  for (std::uint32_t f = 0; f < frames; ++f) {
    const auto sample = static_cast<std::int16_t>(std::lround(8192.0 * std::sin(step * f)));
    for (int c = 0; c < Channels; ++c) PutLE(out, static_cast<std::uint16_t>(sample), 2);
  }
  return out;
}

}  // namespace wavmaker
