#pragma once
// Sound streams of the program: the map's looping background music and one-shot sound effects. Each
// TBassHandler plays from its own in-memory copy of the sound's bytes (WAV or MP3), so it no longer
// depends on the archive it came from once created.
#include <cstdint>
#include <memory>
#include <vector>

class TStream;
class SoundStream;

// Starts the shared sound output. Without a usable audio device the program runs silently: every
// stream then plays nothing and reports a length and position of 0.
void InitBass();
// Stops the shared sound output. Every TBassHandler should be freed before.
void FreeBass();

class TBassHandler {
public:
  // Copies Size bytes of Media from Offset (at most what Media holds from there) into the handler's
  // own memory and opens a stream over the copy.
  TBassHandler(TStream& Media, std::int64_t Offset, std::int64_t Size);
  // Takes the bytes as the handler's own memory and opens a stream over them.
  explicit TBassHandler(std::vector<std::uint8_t> Media);
  ~TBassHandler();
  TBassHandler(const TBassHandler&) = delete;
  TBassHandler& operator=(const TBassHandler&) = delete;

  // Plays from the beginning.
  void Play();
  // Plays on from where the stream is, and loops.
  void PlayLoop();
  // Pauses all sound output, every stream, not only this one.
  void Mute();
  // Resumes all sound output, then PlayLoop on this stream.
  void ReStart();

  // Seconds; 0 for bytes that are no audio.
  double Length() const;
  double Position() const;
  bool IsPlaying() const;

  // A free flag for callers; the handler itself never reads it.
  bool Start() const { return FStart; }
  void SetStart(bool Value) { FStart = Value; }

private:
  void OpenStream();

  std::unique_ptr<SoundStream> FStream;
  std::vector<std::uint8_t> FMemory;
  bool FStart = false;
};
