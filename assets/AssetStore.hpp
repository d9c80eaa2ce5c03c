#pragma once

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/InputStream.hpp>
#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/AssetKinds.hpp"
#include "content/AssetWalk.hpp"
#include "content/Settings.hpp"
#include "scenes/Scene.hpp"

// Sounds and music. Every sound is bound to a buffer of soundBuffers by address, so the vector
// never grows once the sounds are bound; members are destroyed sounds first.
class AudioStore {
public:
    AudioStore() = default;
    AudioStore(const AudioStore&) = delete;
    AudioStore& operator=(const AudioStore&) = delete;

    // The track under id; a never-loaded id adds and yields an unopened stream that plays nothing.
    sf::Music& GetMusic(const AssetId& id) { return music[id]; }

    std::vector<sf::SoundBuffer> soundBuffers;  // one per entry of the sounds folder, walk order
    std::unordered_map<AssetId, sf::Sound> sounds;
    // The files tracks stream from, where LoadMusicEntries opened them: before music, so they
    // outlive the tracks that read them.
    std::unordered_map<AssetId, std::unique_ptr<sf::InputStream>> musicFiles;
    std::unordered_map<AssetId, sf::Music> music;
};

// Every asset of the game, keyed by AssetId. Filled once by LoadAll; afterwards lookups use the
// maps' operator[], so an unknown id yields (and adds) an empty asset rather than an error. Node
// maps keep every value at one address for the store's life: sprites, texts, sounds and the
// current scene point into them.
class AssetStore {
public:
    AssetStore() = default;
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    // Loads every kind from the folder "Assets" beside settings.at("ExecLocation"), the folders of
    // kKindFolders in its order: sprites and backgrounds, sounds, music, fonts, texts, and scenes
    // last (they copy texts). Reads settings only with at(), so a missing key throws
    // std::out_of_range. A missing kind folder throws std::filesystem::filesystem_error, a bad
    // scene file SceneFileError; what was loaded before stays.
    void LoadAll(const Settings& settings);

    // The same from the asset root given; the folder keys are read as above. Without audio no
    // sound or track is made, so nothing opens the audio device; their folders are still walked,
    // and one the game cannot walk fails as it would. Once stop is set, loading ends between
    // files (and within a long sound) and LoadAll returns: what was loaded stays, the rest is
    // left, as for a close request that must not wait for the whole load. After each kind that
    // loaded whole, loaded (if given) is called with it.
    using KindLoaded = std::function<void(AssetKind)>;
    enum class Audio { kLoad, kWalkOnly };
    void LoadAll(const std::filesystem::path& root, const Settings& settings,
                 Audio audio = Audio::kLoad, LoadStop stop = nullptr,
                 const KindLoaded& loaded = nullptr);

    // The entries of kind, from a walk of its folders in walk order, loaded with its loader
    // (Loaders.hpp) as LoadAll loads them: sounds are bound to their buffers, so these must be
    // every entry of the sounds; a bad scene file throws SceneFileError.
    void LoadEntries(AssetKind kind, const std::vector<AssetEntry>& entries,
                     LoadStop stop = nullptr);
    // The ids of kind emptied, which is what LoadEntries on their files starts from: an image,
    // font or scene is made empty where it is (sprites, texts and the current scene point into
    // them), a track or text is removed; the sounds all go, whatever ids says
    // (RulesOf(kSound).reloadsWhole). A track must not be playing.
    void Forget(AssetKind kind, const std::set<AssetId>& ids);

    std::unordered_map<AssetId, sf::Texture> textures;
    std::unordered_map<AssetId, sf::Font> fonts;
    AudioStore audio;
    std::unordered_map<AssetId, std::string> texts;
    std::unordered_map<AssetId, Scene> scenes;

private:
    // LoadAll, which ends with LoadStopped once stop is set.
    void LoadFolders(const std::filesystem::path& root, const Settings& settings, Audio audio,
                     LoadStop stop, const KindLoaded& loaded);
};

// The asset root for a program path: its folder, then "Assets".
std::filesystem::path AssetRoot(const std::string& execLocation);
// The asset root beside a program, by the path it was started with (argv[0], if any).
std::filesystem::path AssetRoot(int argc, char** argv);

// Empty when AssetRoot(execLocation) is a folder; otherwise, in plain words, which folder the
// game looked for and why there: the path it was started by decides, so a bare name found on
// PATH looks in the working folder and a link looks beside the link.
std::string WhyNoAssetRoot(const std::string& execLocation);
