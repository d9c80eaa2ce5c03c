#include "assets/Loaders.hpp"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/System/Err.hpp>
#include <SFML/System/FileInputStream.hpp>
#include <algorithm>
#include <cstdint>
#include <exception>
#include <fstream>
#include <new>
#include <optional>
#include <shared_mutex>
#include <vector>

#include "assets/MediaFiles.hpp"
#include "assets/internal/ErrorCapture.hpp"
#include "assets/internal/HeldSamples.hpp"
#include "assets/internal/ImageDecode.hpp"
#include "assets/internal/OrderedPipeline.hpp"
#include "assets/internal/SoundFileReaders.hpp"
#include "content/Files.hpp"
#include "content/TextFiles.hpp"
#include "media/SoundHeaders.hpp"

namespace fs = std::filesystem;

namespace {

// Decoded pixels the image workers may hold between decoding and the calling thread's upload,
// beyond the one image a serial load holds: small sprites run far ahead of a large background,
// while a few large pictures cannot pile up. An image larger than this is let through alone.
constexpr std::uint64_t kImageBudget = 16u << 20;

// Decoded samples the sound workers may hold ahead of the calling thread.
constexpr std::uint64_t kSoundBudget = 16u << 20;

TextureLoadHooks textureLoadHooks;

// Runs the process's texture load hooks around one load.
class TextureLoadScope {
public:
    TextureLoadScope() {
        if (textureLoadHooks.begin != nullptr) {
            textureLoadHooks.begin();
        }
    }
    ~TextureLoadScope() {
        if (textureLoadHooks.end != nullptr) {
            textureLoadHooks.end();
        }
    }
    TextureLoadScope(const TextureLoadScope&) = delete;
    TextureLoadScope& operator=(const TextureLoadScope&) = delete;

    static void AfterTexture() {
        if (textureLoadHooks.afterTexture != nullptr) {
            textureLoadHooks.afterTexture();
        }
    }
};

struct ImageSlot {
    DecodedImage image;
    // kFailed: image.failure says why. kLoadOnCaller: SFML's decoder fails on it (or the worker
    // could not tell why): the calling thread loads it again, alone, for SFML's own words.
    enum class State { kSkipped, kDecoded, kLoadOnCaller, kFailed } state = State::kSkipped;
};

struct SoundSlot {
    enum class State { kFailed, kDecoded, kLoadOnCaller };
    State state = State::kFailed;
    HeldSamples samples;
    std::optional<LoadFailure> failure;
    // What SFML said while the worker opened and read the file.
    std::string messages;
};

// A failure where and as SFML reports its own: on its error stream, whole, unformatted (a
// formatted write would set the stream's width, which other threads' writes share).
void Say(AssetKind kind, const std::string& path, const LoadFailure& failure) {
    const std::string line = FailureLine(kind, path, failure);
    sf::err().write(line.data(), static_cast<std::streamsize>(line.size()));
    sf::err().flush();
}

LoadFailure NoMemory() {
    return FailureOf(LoadFailure::Kind::kNoMemory, kNoMemoryDetail);
}

LoadFailure Refused(std::string why) {
    return FailureOf(LoadFailure::Kind::kRefused, std::move(why));
}

}  // namespace

void SetTextureLoadHooks(const TextureLoadHooks& hooks) {
    textureLoadHooks = hooks;
}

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
                        const std::vector<AssetEntry>& entries, LoadStop stop) {
    // SFML's image decoder keeps the reason of its last failure in one global, which every
    // decode writes (probing a PNG as a JPEG fails first): a reason read beside other decodes may
    // be theirs. So a file it fails on is loaded again on the calling thread with no decode
    // running, and its message is exactly the one a lone load gives. Failures are rare; decodes
    // share.
    std::shared_mutex decoding;
    ErrorCapture capture;
    // Asked once, here, before the workers start.
    const unsigned maxTextureSize = entries.empty() ? 0 : LargestTextureSize();
    const TextureLoadScope hooks;
    using State = ImageSlot::State;
    RunOrdered<ImageSlot>(
        entries.size(), DecodeThreads(), kImageBudget,
        [&](std::size_t item, ImageSlot& slot, const Admit& admit) {
            if (stop != nullptr && stop->load()) {
                return;  // its consumer stops the load
            }
            const std::string& path = entries[item].path;
            // SFML answers a folder at once, in its own words; a FIFO or device fails as a bad
            // file does, but without handing it to SFML.
            if (IsFolder(path)) {
                slot.state = State::kLoadOnCaller;
                return;
            }
            slot.state = State::kSkipped;
            if (IsFolderOrSpecial(path)) {
                return;
            }
            std::string dropped;  // a failed decode's words: the calling thread's load says them
            ErrorCapture::CaptureInto(&dropped);
            try {
                if (DecodeImageAlone(slot.image, path, maxTextureSize, admit) == ImageStep::kDone) {
                    slot.state = slot.image.failure ? State::kFailed : State::kDecoded;
                } else {
                    const std::shared_lock<std::shared_mutex> shared(decoding);
                    const bool loaded = slot.image.image.loadFromFile(path);
                    slot.image.size = slot.image.image.getSize();
                    slot.state = loaded ? State::kDecoded : State::kLoadOnCaller;
                }
            } catch (const std::bad_alloc&) {
                slot.image = DecodedImage();
                slot.image.failure = NoMemory();
                slot.state = State::kFailed;
            } catch (...) {
                ErrorCapture::CaptureInto(nullptr);
                throw;
            }
            ErrorCapture::CaptureInto(nullptr);
        },
        [&](std::size_t item, ImageSlot& slot) {
            ThrowIfStopped(stop);
            sf::Texture& texture = textures[entries[item].id];
            const std::string& path = entries[item].path;
            try {
                if (slot.state == State::kDecoded) {
                    // sf::Texture::loadFromImage's own steps.
                    if (texture.create(slot.image.size.x, slot.image.size.y)) {
                        texture.update(slot.image.Pixels());
                    }
                } else if (slot.state == State::kLoadOnCaller) {
                    const std::unique_lock<std::shared_mutex> alone(decoding);
                    texture.loadFromFile(path);
                } else if (slot.state == State::kFailed) {
                    Say(AssetKind::kImage, path, *slot.image.failure);
                }
            } catch (const std::bad_alloc&) {
                Say(AssetKind::kImage, path, NoMemory());
            }
            TextureLoadScope::AfterTexture();
        });
}

void LoadTextures(std::unordered_map<AssetId, sf::Texture>& textures, const fs::path& root,
                  const fs::path& folder) {
    WalkAndLoad(root, folder, [&](const std::vector<AssetEntry>& entries) {
        LoadTextureEntries(textures, entries);
    });
}

void LoadFontEntries(std::unordered_map<AssetId, sf::Font>& fonts,
                     const std::vector<AssetEntry>& entries, LoadStop stop) {
    for (const AssetEntry& entry : entries) {
        ThrowIfStopped(stop);
        sf::Font& font = fonts[entry.id];
        if (IsFolderOrSpecial(entry.path) && !IsFolder(entry.path)) {
            font = sf::Font();  // as a failed load: no face, even over an earlier font
            continue;
        }
        try {
            // A folder too: SFML answers it at once, in its own words.
            font.loadFromFile(entry.path);
        } catch (const std::bad_alloc&) {
            font = sf::Font();
            Say(AssetKind::kFont, entry.path, NoMemory());
        }
    }
}

void LoadFonts(std::unordered_map<AssetId, sf::Font>& fonts, const fs::path& root,
               const fs::path& folder) {
    WalkAndLoad(root, folder,
                [&](const std::vector<AssetEntry>& entries) { LoadFontEntries(fonts, entries); });
}

namespace {

// A file as SFML reads it, whose reads fail once the load is asked to stop. Opening a sound takes
// seconds where no step of ours comes between: SFML's FLAC reader checks a file that is not FLAC
// by reading all of it (15 s for a 25-minute WAV), and only a failed read ends that early.
class StoppableFile : public sf::InputStream {
public:
    explicit StoppableFile(LoadStop stop) : stop_(stop) {}
    bool open(const std::string& path) { return file_.open(path); }
    // From now on a plain file: a track plays from it after loading.
    void Loaded() { stop_ = nullptr; }
    sf::Int64 read(void* data, sf::Int64 size) override {
        return Stopped() ? -1 : file_.read(data, size);
    }
    sf::Int64 seek(sf::Int64 position) override { return Stopped() ? -1 : file_.seek(position); }
    sf::Int64 tell() override { return file_.tell(); }
    sf::Int64 getSize() override { return file_.getSize(); }

private:
    bool Stopped() const { return stop_ != nullptr && stop_->load(); }

    LoadStop stop_;
    sf::FileInputStream file_;
};

// The worker's half of sf::SoundBuffer::loadFromFile: the samples of the file at path, into
// slot. A file that does not open leaves slot failed; one without samples is left to the calling
// thread's loadFromFile, so its outcome is its own. A file with fewer samples than its header
// claims fails like a bad file: loadFromFile would allocate the claimed count, and a 13 KB WAV
// file may claim 4 GB. A stop request ends it at its next read, opening included.
void DecodeSound(const std::string& path, SoundSlot& slot, const Admit& admit, LoadStop stop) {
    using State = SoundSlot::State;
    StoppableFile stream(stop);  // outlives file, which reads it
    sf::InputSoundFile file;
    if (!stream.open(path) || !file.openFromStream(stream)) {
        ThrowIfStopped(stop);
        // SFML's words for a file it cannot open name the file when it is opened by name.
        slot.messages.clear();
        if (!file.openFromFile(path)) {
            return;
        }
    }
    const sf::Uint64 count = file.getSampleCount();
    slot.state = State::kLoadOnCaller;
    if (count == 0) {
        return;
    }
    // In steps, so memory follows what the file holds, not what it claims.
    constexpr sf::Uint64 kStep = 1 << 20;
    HeldSamples& held = slot.samples;
    sf::Uint64 read = 0;
    while (read < count) {
        ThrowIfStopped(stop);  // rethrown by the calling thread when it reaches this sound
        const sf::Uint64 step = std::min(kStep, count - read);
        admit(step * sizeof(sf::Int16));
        std::vector<sf::Int16>& block = held.blocks.emplace_back(static_cast<std::size_t>(step));
        const sf::Uint64 got = file.read(block.data(), step);
        block.resize(static_cast<std::size_t>(got));
        read += got;
        if (got < step) {
            break;
        }
    }
    ThrowIfStopped(stop);
    slot.state = State::kFailed;
    if (read == count) {
        held.count = count;
        held.channels = file.getChannelCount();
        held.sampleRate = file.getSampleRate();
        slot.state = State::kDecoded;
    } else {
        slot.samples = HeldSamples();
    }
}

}  // namespace

// Sound files are decoded on worker threads and their samples handed to the buffers on the
// calling thread, in walk order: sf::SoundBuffer::loadFromFile in two halves.
void LoadSoundBuffers(AudioStore& audio, const std::vector<AssetEntry>& entries, LoadStop stop) {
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
                if (const std::string refusal = SoundFileRefusal(path, AssetKind::kSound);
                    !refusal.empty()) {
                    slot.failure = Refused(refusal);
                } else {
                    DecodeSound(path, slot, admit, stop);
                }
            } catch (const std::bad_alloc&) {
                slot.samples = HeldSamples();
                slot.failure = NoMemory();
                slot.state = State::kFailed;
            } catch (...) {
                ErrorCapture::CaptureInto(nullptr);
                throw;
            }
            ErrorCapture::CaptureInto(nullptr);
        },
        [&](std::size_t item, SoundSlot& slot) {
            ThrowIfStopped(stop);
            audio.soundBuffers.emplace_back();
            sf::SoundBuffer& buffer = audio.soundBuffers.back();
            const std::string& path = entries[item].path;
            try {
                switch (slot.state) {
                    case State::kDecoded:
                        capture.Replay(slot.messages);
                        LoadHeldSamples(buffer, slot.samples);
                        break;
                    case State::kLoadOnCaller:
                        buffer.loadFromFile(path);
                        break;
                    case State::kFailed:
                        capture.Replay(slot.messages);
                        if (slot.failure) {
                            Say(AssetKind::kSound, path, *slot.failure);
                        }
                        break;
                }
            } catch (const std::bad_alloc&) {
                buffer = sf::SoundBuffer();
                Say(AssetKind::kSound, path, NoMemory());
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

void LoadSoundEntries(AudioStore& audio, const std::vector<AssetEntry>& entries) {
    LoadSoundBuffers(audio, entries);
    BindSounds(audio, entries);
}

void LoadSounds(AudioStore& audio, const fs::path& root, const fs::path& folder) {
    // A walk that fails stops before the binding.
    BindSounds(audio, WalkAndLoad(root, folder, [&](const std::vector<AssetEntry>& entries) {
                   LoadSoundBuffers(audio, entries);
               }));
}

namespace {

// music[id].openFromFile, through a file a stop request cuts short (StoppableFile): SFML reads all
// of a long WAV as it opens it. A file it cannot open is opened again by name, for SFML's words.
// A track may refer to its file even after a failed open, until it is opened again: each file
// is kept until then.
void OpenTrack(AudioStore& audio, const AssetEntry& entry, LoadStop stop) {
    sf::Music& music = audio.music[entry.id];
    auto file = std::make_unique<StoppableFile>(stop);
    StoppableFile& reading = *file;
    std::string dropped;  // SFML's words for a stream, not for the file
    ErrorCapture capture;
    ErrorCapture::CaptureInto(&dropped);
    bool opened = false;
    try {
        opened = reading.open(entry.path) && music.openFromStream(reading);
    } catch (...) {
        ErrorCapture::CaptureInto(nullptr);
        audio.musicFiles[entry.id] = std::move(file);
        throw;
    }
    ErrorCapture::CaptureInto(nullptr);
    audio.musicFiles[entry.id] = std::move(file);  // the track's file before is read no more
    if (opened) {
        reading.Loaded();
        ThrowIfStopped(stop);
        return;
    }
    ThrowIfStopped(stop);
    music.openFromFile(entry.path);
    audio.musicFiles.erase(entry.id);
}

}  // namespace

void LoadMusicEntries(AudioStore& audio, const std::vector<AssetEntry>& entries, LoadStop stop) {
    // As a failed open: a stream that is not open, even over an earlier track. SFML cannot close
    // a stream, and must not be handed a folder or FIFO, nor a track whose second of samples the
    // header makes gigabytes; so the entry gets a fresh one. Nothing refers to a track while
    // loading, so the entry may be replaced.
    auto notOpen = [&audio](const AssetId& id) {
        audio.music.erase(id);
        audio.music[id];
        audio.musicFiles.erase(id);
    };
    for (const AssetEntry& entry : entries) {
        ThrowIfStopped(stop);
        if (IsFolderOrSpecial(entry.path)) {
            notOpen(entry.id);
        } else if (const std::string refusal = SoundFileRefusal(entry.path, AssetKind::kMusic);
                   !refusal.empty()) {
            notOpen(entry.id);
            Say(AssetKind::kMusic, entry.path, Refused(refusal));
        } else {
            try {
                OpenTrack(audio, entry, stop);
            } catch (const std::bad_alloc&) {
                notOpen(entry.id);
                Say(AssetKind::kMusic, entry.path, NoMemory());
            }
        }
    }
}

void LoadMusic(AudioStore& audio, const fs::path& root, const fs::path& folder) {
    WalkAndLoad(root, folder,
                [&](const std::vector<AssetEntry>& entries) { LoadMusicEntries(audio, entries); });
}

void LoadTextEntries(std::unordered_map<AssetId, std::string>& texts,
                     const std::vector<AssetEntry>& entries, LoadStop stop) {
    for (const AssetEntry& entry : entries) {
        ThrowIfStopped(stop);
        try {
            std::string text;
            if (ReadTextFile(entry.path, text)) {
                texts[entry.id] = std::move(text);
            }
        } catch (const std::bad_alloc&) {
            // As a text that cannot be opened: nothing added.
            Say(AssetKind::kText, entry.path, NoMemory());
        }
    }
}

void LoadTexts(std::unordered_map<AssetId, std::string>& texts, const fs::path& root,
               const fs::path& folder) {
    WalkAndLoad(root, folder,
                [&](const std::vector<AssetEntry>& entries) { LoadTextEntries(texts, entries); });
}
