#include "assets/Loaders.hpp"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>
#include <algorithm>
#include <cstdint>
#include <exception>
#include <fstream>
#include <new>
#include <shared_mutex>
#include <vector>

#include "assets/ErrorCapture.hpp"
#include "assets/Files.hpp"
#include "assets/HeaderBytes.hpp"
#include "assets/HugePageHeap.hpp"
#include "assets/ImageHeaders.hpp"
#include "assets/OrderedPipeline.hpp"
#include "assets/SoundFileReaders.hpp"
#include "assets/SoundHeaders.hpp"

namespace fs = std::filesystem;

namespace {

// Decoded pixels the image workers may hold between decoding and the calling thread's upload,
// beyond the one image a serial load holds: small sprites run far ahead of a large background,
// while a few large pictures cannot pile up. An image larger than this is let through alone.
constexpr std::uint64_t kImageBudget = 16u << 20;

// Decoded samples the sound workers may hold ahead of the calling thread.
constexpr std::uint64_t kSoundBudget = 16u << 20;

struct ImageSlot {
    sf::Image image;
    // kFailed: refused from its header, or out of memory; messages says so.
    enum class State { kSkipped, kDecoded, kLoadOnCaller, kFailed } state = State::kSkipped;
    // What the decode said. A failed decode's words are dropped: the calling thread's load says
    // them again.
    std::string messages;
};

struct SoundSlot {
    enum class State { kFailed, kDecoded, kLoadOnCaller };
    State state = State::kFailed;
    std::vector<sf::Int16> samples;
    unsigned channels = 0;
    unsigned sampleRate = 0;
    std::string messages;
};

// Why the load of an entry failed, where and as SFML reports its own failures: on its error
// stream, which a worker's ErrorCapture collects for the calling thread to replay in walk order.
// Written whole, unformatted: workers write at once, and formatting would set the stream's width.
void Say(const std::string& line) {
    sf::err().write(line.data(), static_cast<std::streamsize>(line.size()));
    sf::err().flush();
}

void SayImageFailed(const std::string& path, const std::string& reason) {
    Say("Failed to load image \"" + path + "\". Reason: " + reason + "\n");
}

void SaySoundFailed(const std::string& path, const std::string& reason) {
    Say("Failed to open sound file \"" + path + "\" (" + reason + ")\n");
}

// An allocation that fails while one file loads fails that file's load alone.
constexpr char kNoMemory[] = "not enough memory";

// The largest texture the OpenGL driver holds, asked on the thread that has the context. The
// first time SFML answers, it takes its size lock, then its context lock; making a texture takes
// them the other way round, asking the same question inside. So a texture is made first, and
// the locks are only ever taken in the order SFML itself takes them.
unsigned LargestTexture() {
    sf::Texture first;
    first.create(1, 1);
    return sf::Texture::getMaximumSize();
}

}  // namespace

// Images are decoded on worker threads; textures are made on the calling thread, which owns the
// OpenGL context, in walk order, while the workers decode what follows. That is
// sf::Texture::loadFromFile split in its two halves, so every entry, collision and message comes
// out as loading one file after another would give. Workers run ahead as far as kImageBudget of
// decoded pixels allows, and finish in any order: many small sprites do not wait behind one
// large background. Making the textures on the workers instead, each through a context of its
// own shared with the window's, measured slower with Mesa's llvmpipe (on the load pack 2.4 times
// the page faults and half as much CPU again), for nothing to gain: making a texture is a small
// part of loading one.
void LoadTextureEntries(std::unordered_map<AssetId, sf::Texture>& textures,
                        const std::vector<AssetEntry>& entries) {
    // The image decoder keeps the reason of its last failure in one global, which every decode
    // writes (probing a PNG as a JPEG fails first): a reason read beside other decodes may be
    // theirs. So a file that fails is loaded again on the calling thread with no decode running,
    // and its message is exactly the one a lone load gives. Failures are rare; decodes share.
    std::shared_mutex decoding;
    ErrorCapture capture;
    // Asked once, here, before the workers start.
    const unsigned maxTextureSize = entries.empty() ? 0 : LargestTexture();
    const HugePageHeap hugePages;
    using State = ImageSlot::State;
    RunOrdered<ImageSlot>(
        entries.size(), DecodeThreads(), kImageBudget,
        [&](std::size_t item, ImageSlot& slot, const Admit& admit) {
            const std::string& path = entries[item].path;
            // A folder or FIFO fails like a bad file, but without handing it to SFML.
            slot.state = State::kSkipped;
            if (IsFolderOrSpecial(path)) {
                return;
            }
            ErrorCapture::CaptureInto(&slot.messages);
            try {
                // What cannot become a texture fails at once, before the decoder allocates
                // what the header claims.
                ImageHeader header;
                if (std::ifstream file(path, std::ios::binary); file) {
                    header = ReadImageHeader(file);
                }
                if (const std::string refusal = ImageRefusal(header, maxTextureSize);
                    !refusal.empty()) {
                    SayImageFailed(path, refusal);
                    slot.state = State::kFailed;
                } else {
                    admit(SaturatingMul(SaturatingMul(header.width, header.height), 4));
                    const std::shared_lock<std::shared_mutex> shared(decoding);
                    slot.state =
                        slot.image.loadFromFile(path) ? State::kDecoded : State::kLoadOnCaller;
                }
            } catch (const std::bad_alloc&) {
                slot.image = sf::Image();
                SayImageFailed(path, kNoMemory);
                slot.state = State::kFailed;
            } catch (...) {
                ErrorCapture::CaptureInto(nullptr);
                throw;
            }
            ErrorCapture::CaptureInto(nullptr);
        },
        [&](std::size_t item, ImageSlot& slot) {
            sf::Texture& texture = textures[entries[item].id];
            try {
                if (slot.state == State::kDecoded) {
                    texture.loadFromImage(slot.image);
                } else if (slot.state == State::kLoadOnCaller) {
                    const std::unique_lock<std::shared_mutex> alone(decoding);
                    texture.loadFromFile(entries[item].path);
                } else if (slot.state == State::kFailed) {
                    capture.Replay(slot.messages);
                }
            } catch (const std::bad_alloc&) {
                SayImageFailed(entries[item].path, kNoMemory);
            }
            HugePageHeap::Advise();
        });
}

void LoadTextures(std::unordered_map<AssetId, sf::Texture>& textures, const fs::path& root,
                  const fs::path& folder) {
    const WalkedFolder walked = WalkEntries(root, folder);
    LoadTextureEntries(textures, walked.entries);
    walked.RethrowError();
}

void LoadFontEntries(std::unordered_map<AssetId, sf::Font>& fonts,
                     const std::vector<AssetEntry>& entries) {
    for (const AssetEntry& entry : entries) {
        sf::Font& font = fonts[entry.id];
        if (IsFolderOrSpecial(entry.path)) {
            font = sf::Font();  // as a failed load: no face, even over an earlier font
        } else {
            try {
                font.loadFromFile(entry.path);
            } catch (const std::bad_alloc&) {
                font = sf::Font();
                Say("Failed to load font \"" + entry.path + "\" (" + kNoMemory + ")\n");
            }
        }
    }
}

void LoadFonts(std::unordered_map<AssetId, sf::Font>& fonts, const fs::path& root,
               const fs::path& folder) {
    const WalkedFolder walked = WalkEntries(root, folder);
    LoadFontEntries(fonts, walked.entries);
    walked.RethrowError();
}

namespace {

// The worker's half of sf::SoundBuffer::loadFromFile: the samples of the file at path, into
// slot. A file that does not open leaves slot failed; one without samples is left to the calling
// thread's loadFromFile, so its outcome is its own. A file with fewer samples than its header
// claims fails like a bad file: loadFromFile would allocate the claimed count, and a 13 KB WAV
// file may claim 4 GB.
void DecodeSound(const std::string& path, SoundSlot& slot, const Admit& admit) {
    using State = SoundSlot::State;
    sf::InputSoundFile file;
    if (!file.openFromFile(path)) {
        return;
    }
    const sf::Uint64 count = file.getSampleCount();
    slot.state = State::kLoadOnCaller;
    if (count == 0) {
        return;
    }
    // In steps, so memory follows what the file holds, not what it claims.
    constexpr sf::Uint64 kStep = 1 << 20;
    sf::Uint64 read = 0;
    slot.samples.clear();
    while (read < count) {
        const sf::Uint64 step = std::min(kStep, count - read);
        admit(step * sizeof(sf::Int16));
        slot.samples.resize(static_cast<std::size_t>(read + step));
        const sf::Uint64 got = file.read(slot.samples.data() + read, step);
        read += got;
        if (got < step) {
            break;
        }
    }
    slot.samples.resize(static_cast<std::size_t>(read));
    slot.state = State::kFailed;
    if (read == count) {
        slot.channels = file.getChannelCount();
        slot.sampleRate = file.getSampleRate();
        slot.state = State::kDecoded;
    }
}

// Sound files are decoded on worker threads and their samples handed to the buffers on the
// calling thread, in walk order: sf::SoundBuffer::loadFromFile in two halves.
void LoadSoundBuffers(AudioStore& audio, const std::vector<AssetEntry>& entries) {
    // Buffers copy themselves when the vector grows; room for all of them avoids that.
    audio.soundBuffers.reserve(audio.soundBuffers.size() + entries.size());
    ErrorCapture capture;
    RegisterSoundFileReaders();
    using State = SoundSlot::State;
    RunOrdered<SoundSlot>(
        entries.size(), DecodeThreads(), kSoundBudget,
        [&](std::size_t item, SoundSlot& slot, const Admit& admit) {
            const std::string& path = entries[item].path;
            slot.state = State::kFailed;
            if (IsFolderOrSpecial(path)) {
                return;  // an empty buffer, without handing SFML a folder or FIFO
            }
            ErrorCapture::CaptureInto(&slot.messages);
            try {
                // What OpenAL cannot play fails at once, before the file is opened.
                if (const std::string refusal = SoundFileRefusal(path); !refusal.empty()) {
                    SaySoundFailed(path, refusal);
                } else {
                    DecodeSound(path, slot, admit);
                }
            } catch (const std::bad_alloc&) {
                std::vector<sf::Int16>().swap(slot.samples);
                SaySoundFailed(path, kNoMemory);
                slot.state = State::kFailed;
            } catch (...) {
                ErrorCapture::CaptureInto(nullptr);
                throw;
            }
            ErrorCapture::CaptureInto(nullptr);
        },
        [&](std::size_t item, SoundSlot& slot) {
            audio.soundBuffers.emplace_back();
            sf::SoundBuffer& buffer = audio.soundBuffers.back();
            try {
                switch (slot.state) {
                    case State::kDecoded:
                        capture.Replay(slot.messages);
                        buffer.loadFromSamples(slot.samples.data(), slot.samples.size(),
                                               slot.channels, slot.sampleRate);
                        break;
                    case State::kLoadOnCaller:
                        buffer.loadFromFile(entries[item].path);
                        break;
                    case State::kFailed:
                        capture.Replay(slot.messages);
                        break;
                }
            } catch (const std::bad_alloc&) {
                buffer = sf::SoundBuffer();
                SaySoundFailed(entries[item].path, kNoMemory);
            }
        });
}

// Bound only once every buffer is in place: until then the vector may reallocate.
void BindSounds(AudioStore& audio, const std::vector<AssetEntry>& entries) {
    const std::size_t first = audio.soundBuffers.size() - entries.size();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        audio.sounds[entries[i].id].setBuffer(audio.soundBuffers[first + i]);
    }
}

}  // namespace

void LoadSoundEntries(AudioStore& audio, const std::vector<AssetEntry>& entries) {
    LoadSoundBuffers(audio, entries);
    BindSounds(audio, entries);
}

void LoadSounds(AudioStore& audio, const fs::path& root, const fs::path& folder) {
    const WalkedFolder walked = WalkEntries(root, folder);
    LoadSoundBuffers(audio, walked.entries);
    walked.RethrowError();  // before binding, as a walk that stops does
    BindSounds(audio, walked.entries);
}

void LoadMusicEntries(AudioStore& audio, const std::vector<AssetEntry>& entries) {
    // As a failed open: a stream that is not open, even over an earlier track. SFML cannot close
    // a stream, and must not be handed a folder or FIFO, nor a track whose second of samples the
    // header makes gigabytes; so the entry gets a fresh one. Nothing refers to a track while
    // loading, so the entry may be replaced.
    auto notOpen = [&audio](const AssetId& id) {
        audio.music.erase(id);
        audio.music[id];
    };
    for (const AssetEntry& entry : entries) {
        if (IsFolderOrSpecial(entry.path)) {
            notOpen(entry.id);
        } else if (const std::string refusal = SoundFileRefusal(entry.path); !refusal.empty()) {
            notOpen(entry.id);
            SaySoundFailed(entry.path, refusal);
        } else {
            try {
                audio.music[entry.id].openFromFile(entry.path);
            } catch (const std::bad_alloc&) {
                notOpen(entry.id);
                SaySoundFailed(entry.path, kNoMemory);
            }
        }
    }
}

void LoadMusic(AudioStore& audio, const fs::path& root, const fs::path& folder) {
    const WalkedFolder walked = WalkEntries(root, folder);
    LoadMusicEntries(audio, walked.entries);
    walked.RethrowError();
}

void LoadTextEntries(std::unordered_map<AssetId, std::string>& texts,
                     const std::vector<AssetEntry>& entries) {
    for (const AssetEntry& entry : entries) {
        std::ifstream file;
        if (OpenTextFile(file, entry.path)) {
            try {
                texts[entry.id] = ReadWholeText(file);
            } catch (const std::bad_alloc&) {
                // As a text that cannot be opened: nothing added.
                Say("Failed to read text file \"" + entry.path + "\" (" + kNoMemory + ")\n");
            }
        }
    }
}

void LoadTexts(std::unordered_map<AssetId, std::string>& texts, const fs::path& root,
               const fs::path& folder) {
    const WalkedFolder walked = WalkEntries(root, folder);
    LoadTextEntries(texts, walked.entries);
    walked.RethrowError();
}
