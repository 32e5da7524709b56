/*
 * Reads a sound's bytes from the archive on demand, through its shared, non-owned reader.
 */
#include "core/MP3TolloSound.h"

#include "core/XQReader.h"
#include "platform/Error.h"

std::unique_ptr<TMemoryStream> TMP3TolloSound::Dump() const {
  if (!FXQReader) throw BrackenmoorError("XQReader instance isn't active anymore");
  FXQReader->Seek(FOffset);
  return std::make_unique<TMemoryStream>(FXQReader->ReadBytes(FDataLength));
}
