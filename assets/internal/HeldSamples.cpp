/*
 * Feeds decoded samples to an sf::SoundBuffer through SFML's own stream loading. LoadHeldSamples
 * wraps them in a HeldStream whose readable bytes are a short mark; SFML's factory offers the
 * stream to the registered readers, and HeldSamplesReader, knowing the mark, takes the samples by
 * reference from the stream object. Reading uses up the caller's HeldSamples, and the reader must
 * be registered before the first load.
 */
#include "assets/internal/HeldSamples.hpp"

#include <SFML/Audio/SoundFileFactory.hpp>
#include <SFML/Audio/SoundFileReader.hpp>
#include <SFML/System/InputStream.hpp>
#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// What the stream holds: only this mark. The samples go to the reader beside the stream.
constexpr char kMark[] = "vaelmoor: held samples";
// Counts the terminating zero: 22 characters make 23 bytes.
constexpr sf::Int64 kMarkSize = sizeof kMark;

class HeldStream : public sf::InputStream {
public:
    explicit HeldStream(HeldSamples& samples) : samples_(samples) {}

    sf::Int64 read(void* data, sf::Int64 size) override {
        const sf::Int64 count = std::max<sf::Int64>(0, std::min(size, kMarkSize - at_));
        std::memcpy(data, kMark + at_, static_cast<std::size_t>(count));
        at_ += count;
        return count;
    }
    sf::Int64 seek(sf::Int64 position) override {
        at_ = std::clamp<sf::Int64>(position, 0, kMarkSize);
        return at_;
    }
    sf::Int64 tell() override { return at_; }
    sf::Int64 getSize() override { return kMarkSize; }

    HeldSamples& samples() { return samples_; }

private:
    HeldSamples& samples_;
    sf::Int64 at_ = 0;
};

class HeldSamplesReader : public sf::SoundFileReader {
public:
    static bool check(sf::InputStream& stream) {
        char mark[kMarkSize];
        return stream.read(mark, kMarkSize) == kMarkSize &&
               std::memcmp(mark, kMark, static_cast<std::size_t>(kMarkSize)) == 0;
    }

    bool open(sf::InputStream& stream, Info& info) override {
        // A real file could start with the same bytes and pass check, but it carries no samples.
        auto* held = dynamic_cast<HeldStream*>(&stream);
        if (held == nullptr) {
            return false;
        }
        samples_ = &held->samples();
        info.sampleCount = samples_->count;
        info.channelCount = samples_->channels;
        info.sampleRate = samples_->sampleRate;
        return true;
    }

    // The buffer reads from the start only.
    void seek(sf::Uint64) override {}

    sf::Uint64 read(sf::Int16* samples, sf::Uint64 maxCount) override {
        sf::Uint64 copied = 0;
        while (copied < maxCount && !samples_->blocks.empty()) {
            std::vector<sf::Int16>& block = samples_->blocks.front();
            // used_ carries over between calls: of a block of 5, a call for 3 copies 3, the next
            // copies the other 2 and drops it.
            const sf::Uint64 count = std::min<sf::Uint64>(maxCount - copied, block.size() - used_);
            std::copy_n(block.data() + used_, count, samples + copied);
            copied += count;
            used_ += count;
            // Holds for an empty block too, which is dropped without copying, so the loop moves
            // on.
            if (used_ == block.size()) {
                samples_->blocks.pop_front();  // its memory goes now
                used_ = 0;
            }
        }
        return copied;
    }

private:
    HeldSamples* samples_ = nullptr;
    std::size_t used_ = 0;
};

}  // namespace

void RegisterHeldSamplesReader() {
    static std::once_flag once;
    std::call_once(once, [] { sf::SoundFileFactory::registerReader<HeldSamplesReader>(); });
}

bool LoadHeldSamples(sf::SoundBuffer& buffer, HeldSamples& samples) {
    HeldStream stream(samples);
    const bool loaded = buffer.loadFromStream(stream);
    // Also after a failed load, which may leave blocks unread.
    samples = HeldSamples();
    return loaded;
}
