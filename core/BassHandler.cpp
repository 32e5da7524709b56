/*
 * Ties the shared sound output to per-sound streams. Each handler owns a byte buffer, and
 * SoundStream is opened over a pointer into it; every playback query forwards to that stream.
 * Members are destroyed in reverse order, which would free FMemory before FStream, so the
 * destructor stops and drops the stream first.
 */
#include "core/BassHandler.h"

#include <algorithm>

#include "core/XQReader.h"
#include "platform/sound/SoundOutput.h"
#include "platform/sound/SoundStream.h"

void InitBass() { OpenSoundOutput(); }

void FreeBass() { CloseSoundOutput(); }

TBassHandler::TBassHandler(TStream& Media, std::int64_t Offset, std::int64_t Size) {
  if (Size > 0 && Offset >= 0) {
    Media.Seek(Offset, TSeekOrigin::soBeginning);
    // Never reserve more than the stream can hold from Offset: the size comes from the archive.
    const std::int64_t available = std::max<std::int64_t>(0, Media.Size() - Offset);
    const std::int64_t count = std::min(Size, available);
    FMemory.resize(static_cast<std::size_t>(count));
    // A count of 0 skips the read entirely.
    const std::int64_t read = count > 0 ? Media.Read(FMemory.data(), count) : 0;
    // The buffer shrinks to what was actually read, so a short read or a negative result leaves a
    // shorter or an empty buffer rather than trailing zeros.
    FMemory.resize(static_cast<std::size_t>(std::max<std::int64_t>(0, read)));
  }
  // The stream is opened even over an empty buffer, so every method can use FStream without a null
  // check.
  OpenStream();
}

TBassHandler::TBassHandler(std::vector<std::uint8_t> Media) : FMemory(std::move(Media)) { OpenStream(); }

TBassHandler::~TBassHandler() {
  if (FStream) FStream->Stop();
  FStream.reset();
}

void TBassHandler::OpenStream() { FStream = std::make_unique<SoundStream>(FMemory.data(), FMemory.size()); }

void TBassHandler::Play() { FStream->Play(); }

void TBassHandler::PlayLoop() { FStream->PlayLoop(); }

void TBassHandler::Mute() { PauseSoundOutput(); }

void TBassHandler::ReStart() {
  ResumeSoundOutput();
  PlayLoop();
}

double TBassHandler::Length() const { return FStream->LengthSeconds(); }

double TBassHandler::Position() const { return FStream->PositionSeconds(); }

bool TBassHandler::IsPlaying() const { return FStream->IsPlaying(); }
