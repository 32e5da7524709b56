#pragma once
// The process's one sound output: 44100 Hz, 16-bit stereo, through SDL2_mixer (audio subsystem only).
// Every SoundStream is mixed into it by our own mixing callback, so a looping background track and
// any number of one-shot effects play at the same time.
//
// Without an audio device the output stays closed and everything runs silently: streams decode
// nothing, report a length and position of 0 and never play.

// Opens the output; true when a device is open afterwards. Opening an open output changes nothing.
// Never throws: a missing or failing audio device leaves the output closed.
bool OpenSoundOutput();

// Stops every stream and closes the device. Closing a closed output changes nothing.
void CloseSoundOutput();

bool SoundOutputOpen();

// Pauses and resumes all output at once: while paused no stream advances and none counts as playing.
void PauseSoundOutput();
void ResumeSoundOutput();
bool SoundOutputPaused();

// The output's sample rate in Hz (0 while closed).
int SoundOutputRate();
