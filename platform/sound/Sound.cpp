/*
 * Plays every SoundStream through one SDL_mixer device by hooking MixAll in place of the mixer's
 * music. Each stream's constructor decodes its bytes into a Voice and registers the Voice's
 * pointer in the shared Mixer, and the destructor takes it out. One mutex in the Mixer guards the
 * open and paused flags, the voice list and each voice's position, because MixAll reads them on
 * the audio thread. OpenSoundOutput must run before a stream is created for that stream to hold
 * audio, since decoding reads the output's channel count.
 */
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/sound/SoundOutput.h"
#include "platform/sound/SoundStream.h"

// Decoded samples of one stream and where it stands. Everything but `samples` changes under the
// mixer's lock, because the mixing callback runs on the audio thread.
struct SoundStream::Voice {
  std::vector<Sint16> samples;  // interleaved, the output's channel count
  std::size_t frames = 0;
  // Next frame to mix; both this and frames count whole frames, not samples.
  std::size_t frame = 0;
  bool playing = false;
  bool looping = false;
};

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kChunkFrames = 1024;

struct Mixer {
  std::mutex lock;
  bool open = false;
  bool paused = false;
  int rate = 0;
  int channels = 0;
  // Owned by their streams; a pointer stays listed from the stream's construction to its
  // destruction, whether or not the bytes decoded.
  std::vector<SoundStream::Voice*> voices;
};

Mixer& TheMixer() {
  static Mixer mixer;
  return mixer;
}

void MixVoice(SoundStream::Voice& voice, Sint16* out, std::size_t outFrames, int channels) {
  std::size_t done = 0;
  // Fills the request in pieces: with 1024 frames asked and 300 left in a looping voice, 300 are
  // mixed, the position wraps to 0 at the top of the next turn, then 724 more are mixed; a voice
  // that does not loop stops after the 300 and leaves the rest of the buffer as it was.
  while (done < outFrames && voice.playing) {
    if (voice.frame >= voice.frames) {
      if (!voice.looping || voice.frames == 0) {
        voice.playing = false;
        break;
      }
      voice.frame = 0;
    }
    const std::size_t count = std::min(outFrames - done, voice.frames - voice.frame);
    const Sint16* src = voice.samples.data() + voice.frame * channels;
    Sint16* dst = out + done * channels;
    for (std::size_t i = 0; i < count * channels; ++i) {
      // Mixing adds; the sum is taken in int and clamped, so 30000 plus 10000 gives 32767 rather
      // than wrapping.
      const int sum = dst[i] + src[i];
      dst[i] = static_cast<Sint16>(std::clamp(sum, -32768, 32767));
    }
    done += count;
    voice.frame += count;
    if (voice.frame >= voice.frames && !voice.looping) voice.playing = false;
  }
}

// Runs on the audio thread in place of the mixer's music; the output buffer arrives silent.
void SDLCALL MixAll(void*, Uint8* stream, int len) {
  Mixer& mixer = TheMixer();
  std::lock_guard guard(mixer.lock);
  if (!mixer.open || mixer.paused || mixer.channels <= 0) return;
  // len is in bytes: 4096 bytes of 16-bit stereo are 4096 / (2 * 2) = 1024 frames.
  const std::size_t outFrames = static_cast<std::size_t>(len) / (sizeof(Sint16) * mixer.channels);
  auto* out = reinterpret_cast<Sint16*>(stream);
  for (SoundStream::Voice* voice : mixer.voices) MixVoice(*voice, out, outFrames, mixer.channels);
}

}  // namespace

bool OpenSoundOutput() {
  Mixer& mixer = TheMixer();
  if (SoundOutputOpen()) return true;
  // The desktop program keeps the default handling of Ctrl+C and termination requests.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  Mix_Init(MIX_INIT_MP3);
  // No format changes allowed: SDL converts to the device, and our mixing sees 16-bit stereo 44100 Hz.
  if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, kChunkFrames, nullptr, 0) != 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  // Keeps the device only when it came out as 16-bit samples in native byte order, the format
  // MixVoice adds up.
  if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || channels <= 0) {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  {
    std::lock_guard guard(mixer.lock);
    mixer.open = true;
    mixer.paused = false;
    mixer.rate = rate;
    mixer.channels = channels;
  }
  // Hooked last, once rate and channels are in place for the callback to read.
  Mix_HookMusic(MixAll, nullptr);
  return true;
}

void CloseSoundOutput() {
  Mixer& mixer = TheMixer();
  if (!SoundOutputOpen()) return;
  // Unhooked first, so no callback mixes while the voices are being stopped and the device is
  // closed.
  Mix_HookMusic(nullptr, nullptr);
  {
    std::lock_guard guard(mixer.lock);
    mixer.open = false;
    mixer.paused = false;
    for (SoundStream::Voice* voice : mixer.voices) voice->playing = false;
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundOutputOpen() {
  Mixer& mixer = TheMixer();
  std::lock_guard guard(mixer.lock);
  return mixer.open;
}

void PauseSoundOutput() {
  Mixer& mixer = TheMixer();
  std::lock_guard guard(mixer.lock);
  if (mixer.open) mixer.paused = true;
}

void ResumeSoundOutput() {
  Mixer& mixer = TheMixer();
  std::lock_guard guard(mixer.lock);
  mixer.paused = false;
}

bool SoundOutputPaused() {
  Mixer& mixer = TheMixer();
  std::lock_guard guard(mixer.lock);
  return mixer.paused;
}

int SoundOutputRate() {
  Mixer& mixer = TheMixer();
  std::lock_guard guard(mixer.lock);
  return mixer.open ? mixer.rate : 0;
}

SoundStream::SoundStream(const std::uint8_t* data, std::size_t size) : voice_(std::make_unique<Voice>()) {
  Mixer& mixer = TheMixer();
  int channels = 0;
  {
    std::lock_guard guard(mixer.lock);
    if (mixer.open) channels = mixer.channels;
  }
  // Left empty when the output is closed, the bytes are missing or their size does not fit SDL's
  // int length; the voice is still registered below.
  if (channels > 0 && data != nullptr && size > 0 && size <= static_cast<std::size_t>(INT_MAX)) {
    // Decodes WAV itself and MP3 (and the mixer's other formats) by content, converted to the
    // output's format.
    SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
    Mix_Chunk* chunk = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
    if (chunk != nullptr) {
      const std::size_t frameBytes = sizeof(Sint16) * static_cast<std::size_t>(channels);
      // Trailing bytes short of a whole frame are dropped: 10 bytes of stereo give 2 frames.
      voice_->frames = chunk->alen / frameBytes;
      voice_->samples.resize(voice_->frames * channels);
      std::memcpy(voice_->samples.data(), chunk->abuf, voice_->frames * frameBytes);
      Mix_FreeChunk(chunk);
    }
  }
  std::lock_guard guard(mixer.lock);
  mixer.voices.push_back(voice_.get());
}

SoundStream::~SoundStream() {
  Mixer& mixer = TheMixer();
  std::lock_guard guard(mixer.lock);
  std::erase(mixer.voices, voice_.get());
}

bool SoundStream::HasAudio() const { return voice_->frames > 0; }

void SoundStream::Play() {
  Mixer& mixer = TheMixer();
  std::lock_guard guard(mixer.lock);
  if (!mixer.open || voice_->frames == 0) return;
  voice_->frame = 0;
  voice_->playing = true;
}

void SoundStream::PlayLoop() {
  Mixer& mixer = TheMixer();
  std::lock_guard guard(mixer.lock);
  if (!mixer.open || voice_->frames == 0) return;
  voice_->looping = true;
  if (!voice_->playing) {
    // A voice that ran to its end restarts from 0; one that was merely stopped resumes where it
    // is.
    if (voice_->frame >= voice_->frames) voice_->frame = 0;
    voice_->playing = true;
  }
}

void SoundStream::Stop() {
  Mixer& mixer = TheMixer();
  std::lock_guard guard(mixer.lock);
  voice_->playing = false;
}

double SoundStream::LengthSeconds() const {
  Mixer& mixer = TheMixer();
  std::lock_guard guard(mixer.lock);
  if (mixer.rate <= 0) return 0.0;
  return static_cast<double>(voice_->frames) / mixer.rate;
}

double SoundStream::PositionSeconds() const {
  Mixer& mixer = TheMixer();
  std::lock_guard guard(mixer.lock);
  if (mixer.rate <= 0) return 0.0;
  return static_cast<double>(voice_->frame) / mixer.rate;
}

bool SoundStream::IsPlaying() const {
  Mixer& mixer = TheMixer();
  std::lock_guard guard(mixer.lock);
  return mixer.open && !mixer.paused && voice_->playing;
}
