#pragma once
// One playable sound decoded from the caller's bytes (WAV or MP3, recognised by their content).
// The bytes are decoded at creation into the output's sample format, so the stream does not need them
// afterwards. Bytes that are no audio, or a closed output, give a silent stream: it never plays and
// reports a length and position of 0.
#include <cstddef>
#include <cstdint>
#include <memory>

class SoundStream {
public:
  SoundStream(const std::uint8_t* data, std::size_t size);
  ~SoundStream();
  SoundStream(const SoundStream&) = delete;
  SoundStream& operator=(const SoundStream&) = delete;

  // True when the bytes decoded to audio.
  bool HasAudio() const;

  // Plays from the beginning; the looping choice stays as it was.
  void Play();
  // Loops from now on. A stream that is playing goes on from where it is; a stopped one starts from
  // where it stopped (from the beginning once it has played to its end).
  void PlayLoop();
  // Stops playing and keeps the position.
  void Stop();

  double LengthSeconds() const;
  double PositionSeconds() const;
  // Playing, and the output is open and not paused.
  bool IsPlaying() const;

  struct Voice;

private:
  std::unique_ptr<Voice> voice_;
};
