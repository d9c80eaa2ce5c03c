#pragma once

// What a sound file's header claims, read before the file is opened. Opening a track for
// streaming allocates a second of samples at the rate and channel count its header claims, and
// OpenAL plays only some channel counts: a 244-byte WAV file claiming 4,294,967,295 samples a
// second once held the loading screen for 45 s and 8.5 GB, to be refused by OpenAL afterwards.

#include <cstdint>
#include <istream>
#include <string>

// The sample rates the game plays, in samples a second: up to the highest any audio format or
// device uses. A second of 8 channels at the highest rate is 12 MB of samples.
inline constexpr std::uint64_t kMaxSampleRate = 768000;

// A sound file's header, as far as the judgement needs it.
struct SoundHeader {
    std::string format;  // "WAV", "OGG" (Vorbis), "FLAC"; empty when not recognised
    std::uint64_t channels = 0;
    std::uint64_t sampleRate = 0;
};

// Reads the header of the sound in `in`, from its start, for the formats SFML reads that state
// their rate and channels up front (WAV, Ogg Vorbis, FLAC). A header that is none of them, or
// breaks off, gives an empty format: the sound reader then judges the file as it always does.
SoundHeader ReadSoundHeader(std::istream& in);

// Whether OpenAL, through SFML, plays sound of this many channels: 1, 2, 4, 6, 7 or 8.
bool PlayableChannelCount(std::uint64_t channels);

// Why a sound with this header cannot be played, judged from the header alone: a channel count
// OpenAL does not play, or a sample rate of 0 or above kMaxSampleRate. Empty when nothing in the
// header stands in the way.
std::string SoundRefusal(const SoundHeader& header);

// SoundRefusal for the file at path. Empty too when the file cannot be opened: opening it then
// fails, and says why, as it always did.
std::string SoundFileRefusal(const std::string& path);
