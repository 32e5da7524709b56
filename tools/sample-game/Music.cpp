// Generated music and sound effects, encoded as MP3 with the LAME encoder.
#include "Builders.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace sample_game::detail {

namespace {

// Sample rate for rendering, for the MP3 encoder's input and output, and for turning seconds into
// sample counts.
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// Encodes mono float samples as constant-bitrate MP3 at Kbps with no VBR header frame. Floats are
// clamped to [-1, 1] and scaled by 30000, which leaves headroom below the 16-bit limit of 32767.
// Any LAME failure throws std::runtime_error.
std::vector<std::uint8_t> EncodeMp3(const std::vector<float>& samples, int kbps) {
  // lame_close is the deleter, so the encoder is released on every throw below.
  std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)> lame(lame_init(), lame_close);
  if (!lame) throw std::runtime_error("lame_init failed");
  lame_set_in_samplerate(lame.get(), kRate);
  lame_set_out_samplerate(lame.get(), kRate);
  lame_set_num_channels(lame.get(), 1);
  lame_set_mode(lame.get(), MONO);
  lame_set_brate(lame.get(), kbps);
  lame_set_quality(lame.get(), 5);
  lame_set_bWriteVbrTag(lame.get(), 0);
  // The rate, channel and bitrate settings only take effect if they are made before
  // lame_init_params.
  if (lame_init_params(lame.get()) < 0) throw std::runtime_error("lame_init_params failed");

  std::vector<short> pcm(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i)
    pcm[i] = static_cast<short>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 30000.0f));
  const int n = static_cast<int>(pcm.size());
  // Sized from LAME's worst-case estimate (1.25 x samples + 7200), with the 7200 doubled to leave
  // room for the flush. For one second (44100 samples) this is 44100 + 11025 + 14400 = 69525
  // bytes.
  std::vector<std::uint8_t> out(static_cast<std::size_t>(n + n / 4 + 2 * 7200));
  // The same buffer is passed for both sides, since the encoder was set to one channel.
  const int written =
      lame_encode_buffer(lame.get(), pcm.data(), pcm.data(), n, out.data(), static_cast<int>(out.size()));
  if (written < 0) throw std::runtime_error("lame_encode_buffer failed");
  // Flushing emits the last buffered frames and writes them after the bytes already produced.
  const int flushed = lame_encode_flush(lame.get(), out.data() + written, static_cast<int>(out.size()) - written);
  if (flushed < 0) throw std::runtime_error("lame_encode_flush failed");
  out.resize(static_cast<std::size_t>(written + flushed));
  return out;
}

// MIDI note to Hz, 12 notes per octave: 69 gives 440, 81 gives 880, 57 gives 220.
double Frequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Adds a plucked, bell-like note (a few decaying partials) at Start into the looping buffer.
void Pluck(std::vector<float>& out, double start, double length, int midi, double gain, double brightness) {
  const double f = Frequency(midi);
  const std::size_t n = out.size();
  const auto first = static_cast<std::size_t>(start * kRate);
  // Runs 0.6 s past the note's length so the release tail can sound.
  const auto count = static_cast<std::size_t>((length + 0.6) * kRate);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // There is a 6 ms linear attack and an overall decay of exp(-3.2t). Past Length a faster
    // exp(-9(t-length)) cuts the note off.
    const double attack = std::min(1.0, t / 0.006);
    const double release = t > length ? std::exp(-(t - length) * 9.0) : 1.0;
    const double env = attack * std::exp(-t * 3.2) * release;
    // The second and third partials scale with brightness and fade faster than the fundamental
    // (rates 5 and 8), so the start sounds brighter than the tail.
    const double v = std::sin(2 * kPi * f * t) + brightness * 0.45 * std::sin(2 * kPi * 2 * f * t) * std::exp(-t * 5) +
                     brightness * 0.18 * std::sin(2 * kPi * 3 * f * t) * std::exp(-t * 8);
    // Out must not be empty, because its size is the modulus.
    out[(first + i) % n] += static_cast<float>(gain * env * v);  // tails wrap: the loop joins cleanly
  }
}

// A soft sustained chord tone for the harmony.
void Pad(std::vector<float>& out, double start, double length, int midi, double gain) {
  const double f = Frequency(midi);
  const std::size_t n = out.size();
  const auto first = static_cast<std::size_t>(start * kRate);
  const auto count = static_cast<std::size_t>(length * kRate);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // There is a 0.25 s fade-in and a 0.3 s fade-out. With length 2: t=0.1 gives 0.4, t=1 gives 1,
    // and t=1.85 gives 0.5.
    const double env = std::min({1.0, t / 0.25, (length - t) / 0.3});
    // The second sine is detuned by 0.3%, which beats slowly against the first (about 1.3 Hz at
    // 440 Hz).
    const double v = std::sin(2 * kPi * f * t) + 0.3 * std::sin(2 * kPi * f * 1.003 * t + 1.0);
    out[(first + i) % n] += static_cast<float>(gain * std::max(0.0, env) * v);
  }
}

struct Note {
  int midi;  // 0: a rest
  double beats;
};

struct Song {
  double bpm;
  int beatsPerBar;
  std::vector<Note> melody;
  std::vector<std::vector<int>> chords;  // one per bar, low to high
};

// The loop lasts bars x beats per bar x beat. For Meadow, 120 bpm gives a 0.5 s beat, so 4 bars x
// 4 beats is 8 s, or 352800 samples; its melody also sums to 16 beats and fills the loop exactly.
std::vector<float> Render(const Song& song) {
  const double beat = 60.0 / song.bpm;
  const double seconds = beat * song.beatsPerBar * static_cast<double>(song.chords.size());
  std::vector<float> out(static_cast<std::size_t>(seconds * kRate), 0.0f);
  double t = 0;
  for (const Note& n : song.melody) {
    // A rest (midi 0) only advances the time.
    if (n.midi > 0) Pluck(out, t, n.beats * beat, n.midi, 0.28, 1.0);
    t += n.beats * beat;
  }
  for (std::size_t bar = 0; bar < song.chords.size(); ++bar) {
    const std::vector<int>& chord = song.chords[bar];
    const double barStart = static_cast<double>(bar) * song.beatsPerBar * beat;
    // Bass on the first beat, broken chord on the others, a quiet pad underneath.
    Pluck(out, barStart, beat * 1.5, chord[0] - 12, 0.22, 0.3);
    for (int b = 1; b < song.beatsPerBar; ++b)
      Pluck(out, barStart + b * beat, beat, chord[1 + (b - 1) % (chord.size() - 1)], 0.10, 0.5);
    for (int m : chord) Pad(out, barStart, song.beatsPerBar * beat, m, 0.035);
  }
  // Scales the peak to 0.8, but an all-silent buffer is left unscaled to avoid dividing by zero.
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::fabs(v));
  if (peak > 0)
    for (float& v : out) v *= 0.8f / peak;
  return out;
}

// The fields are initialized in order: bpm, beats per bar, melody as {midi, beats}, then one chord
// per bar.
Song SongNamed(const std::string& name) {
  if (name == "Meadow")  // C major, a bright walking tune
    return {120,
            4,
            {{76, 1},
             {79, 1},
             {81, 1},
             {79, 0.5},
             {76, 0.5},
             {74, 1},
             {76, 1},
             {79, 2},
             {81, 1},
             {84, 1},
             {81, 1},
             {79, 0.5},
             {76, 0.5},
             {74, 1},
             {72, 1},
             {74, 2}},
            {{48, 60, 64, 67}, {43, 59, 62, 67}, {41, 60, 65, 69}, {43, 59, 62, 67}}};
  if (name == "Town")  // F major waltz
    return {150,
            3,
            {{72, 1},
             {77, 1},
             {81, 1},
             {79, 2},
             {77, 1},
             {76, 1},
             {74, 1},
             {72, 1},
             {74, 3},
             {70, 1},
             {74, 1},
             {77, 1},
             {76, 2},
             {74, 1},
             {72, 1},
             {76, 1},
             {79, 1},
             {77, 3}},
            {{41, 65, 69, 72},
             {46, 65, 70, 74},
             {48, 64, 67, 72},
             {43, 62, 67, 70},
             {46, 62, 65, 70},
             {48, 64, 67, 70},
             {48, 64, 67, 72},
             {41, 65, 69, 72}}};
  if (name == "Hollow")  // A minor, slow and calm
    return {84,
            4,
            {{69, 1.5},
             {72, 0.5},
             {76, 2},
             {74, 1},
             {72, 1},
             {71, 2},
             {69, 1.5},
             {67, 0.5},
             {69, 1},
             {72, 1},
             {71, 3},
             {0, 1}},
            {{45, 57, 60, 64}, {43, 55, 59, 62}, {41, 57, 60, 65}, {40, 56, 59, 64}}};
  throw std::invalid_argument("no tune named " + name);
}

// A zero-filled buffer of the given length, which each effect then overwrites sample by sample.
std::vector<float> Silence(double seconds) {
  return std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.0f);
}

}  // namespace

std::vector<std::uint8_t> Tune(const std::string& name) { return EncodeMp3(Render(SongNamed(name)), 48); }

// Noise is a linear congruential generator with a fixed seed, so every call produces the same
// bytes. Its top 24 bits map to [-1, 1).
std::vector<std::uint8_t> Effect(const std::string& name) {
  std::vector<float> out;
  std::uint32_t noise = 0x12345678u;
  const auto Noise = [&] {
    noise = noise * 1664525u + 1013904223u;
    return static_cast<double>(noise >> 8) / double(1u << 24) * 2.0 - 1.0;
  };
  if (name == "Portal") {  // a rising shimmer
    out = Silence(0.7);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      // Accumulating the phase lets the pitch sweep linearly from 300 to 1200 Hz over 0.7 s
      // without jumps.
      phase += 2 * kPi * (300 + 900 * t / 0.7) / kRate;
      const double env = std::min(1.0, t / 0.05) * std::exp(-t * 3);
      out[i] = static_cast<float>(0.5 * env * (std::sin(phase) + 0.4 * std::sin(2.01 * phase)));
    }
  } else if (name == "Damage") {  // a short thump
    out = Silence(0.18);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      // The pitch falls from 260 Hz by 900 Hz per second, reaching 98 Hz at 0.18 s.
      phase += 2 * kPi * (260 - 900 * t) / kRate;
      out[i] = static_cast<float>(std::exp(-t * 22) * (0.7 * std::sin(phase) + 0.25 * Noise()));
    }
  } else if (name == "Die" || name == "Bog Bubble") {  // a falling "boop"
    out = Silence(0.45);
    // The pitch decays by exp(-3t), so after 0.45 s it has dropped to about 0.26 of Base.
    const double base = name == "Die" ? 520 : 380;
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      phase += 2 * kPi * base * std::exp(-t * 3) / kRate;
      out[i] = static_cast<float>(0.6 * std::min(1.0, t / 0.01) * std::exp(-t * 6) * std::sin(phase));
    }
  } else if (name == "Attack") {  // a whoosh of smoothed noise
    out = Silence(0.25);
    double low = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      // A one-pole low-pass whose coefficient rises from 0.05 to 0.35, so the noise brightens. The
      // half-sine window is zero at both ends.
      low += (Noise() - low) * (0.05 + 0.3 * t / 0.25);
      out[i] = static_cast<float>(1.6 * std::sin(kPi * t / 0.25) * low);
    }
  } else {
    throw std::invalid_argument("no sound effect named " + name);
  }
  return EncodeMp3(out, 48);
}

}  // namespace sample_game::detail
