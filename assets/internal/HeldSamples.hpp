#pragma once

// Decoded samples handed to an sf::SoundBuffer without all of them being held twice beside it.
// sf::SoundBuffer::loadFromSamples copies every sample into its own vector while the caller still
// holds them, and then OpenAL copies them again: a sound was held three times at once. Read
// instead through a stream of its own format (a reader registered with SFML's sound file
// factory), each block of samples goes as soon as the buffer has copied it, and a sound is held
// at most twice, as SFML itself holds one it loads from a file (its vector, and OpenAL's copy).

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Config.hpp>
#include <deque>
#include <vector>

// A sound's samples, interleaved, in the blocks they were decoded in.
struct HeldSamples {
    std::deque<std::vector<sf::Int16>> blocks;
    sf::Uint64 count = 0;
    unsigned channels = 0;
    unsigned sampleRate = 0;
};

// Registers the reader of held samples with SFML. On the loading thread, after SFML's own readers
// are registered and before any other thread opens a sound file (SoundFileReaders.hpp).
void RegisterHeldSamplesReader();

// buffer.loadFromSamples of samples, which are let go block by block as they are copied and are
// empty afterwards. What SFML says of a failure goes to its error stream, as loadFromSamples'.
bool LoadHeldSamples(sf::SoundBuffer& buffer, HeldSamples& samples);
