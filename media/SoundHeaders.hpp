#pragma once

// What a sound file's header claims, read before the file is opened. Opening a track for
// streaming allocates a second of samples at the rate and channel count its header claims, and
// OpenAL plays only some channel counts and rates: a 244-byte WAV file claiming 4,294,967,295
// samples a second once held the loading screen for 45 s and 8.5 GB, to be refused by OpenAL
// afterwards. Only what cannot work is refused: an unusual rate that OpenAL plays (800 kHz,
// 1 MHz) plays.

#include <cstdint>
#include <istream>
#include <string>

#include "content/AssetKinds.hpp"

// The highest sample rate OpenAL takes, in samples a second: it takes the rate as a signed 32-bit
// count, and refuses what is not above 0.
inline constexpr std::uint64_t kMaxSampleRate = 2147483647;

// A sound file's header, as far as the judgement needs it.
struct SoundHeader {
    std::string format;  // "WAV", "OGG" (Vorbis), "FLAC"; empty when not recognised
    std::uint64_t channels = 0;
    std::uint64_t sampleRate = 0;
};

// Reads the header of the sound in `in`, from its start, for the formats SFML reads that state
// their rate and channels up front (WAV, Ogg Vorbis, FLAC). A header that is none of them, or
// breaks off, gives an empty format: the sound reader then judges the file by its own rules.
SoundHeader ReadSoundHeader(std::istream& in);

// Whether OpenAL, through SFML, plays sound of this many channels: 1, 2, 4, 6, 7 or 8.
bool PlayableChannelCount(std::uint64_t channels);

// Why a sound (kind kSound) or a track (kMusic) with this header cannot be played, judged from the
// header alone: a channel count OpenAL does not play, a sample rate of 0 or above kMaxSampleRate,
// or, for a track, a second of samples (its streaming buffer) larger than memorySize bytes.
// Empty when nothing in the header stands in the way.
std::string SoundRefusal(const SoundHeader& header, AssetKind kind, std::uint64_t memorySize);

// SoundRefusal for the file at path, against the machine's memory. Empty too when the file cannot
// be opened: opening it then fails, and says why, in SFML's own words.
std::string SoundFileRefusal(const std::string& path, AssetKind kind);

// The machine's physical memory in bytes; the largest value where the system does not say.
std::uint64_t PhysicalMemorySize();
