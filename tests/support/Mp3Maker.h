#pragma once
// Short MP3 files made in memory with the LAME encoder, for the sound tests.
#include <cstdint>
#include <vector>

// A mono MP3 (64 kbit/s, no tag frame) of a sine tone of Seconds length at SampleRate.
std::vector<std::uint8_t> MakeSineMp3(double Seconds, int SampleRate = 44100, double Frequency = 440.0);
