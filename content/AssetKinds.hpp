#pragma once

// The kinds of an asset tree: their folders in the order the game loads them, and what loading
// each kind leaves that the consumers decide on. The one table that the game's LoadAll, the
// checker, the preview and the bench floor all go by. A new kind is a value of AssetKind, its rows
// here, its case in RulesOf and a loader; every consumer switches over AssetKind without a
// default, so the compiler names each place that must decide for it.

#include <array>
#include <cstddef>

// What the entries of a kind folder are loaded as, in the order the game loads them.
enum class AssetKind { kImage, kSound, kMusic, kFont, kText, kScene };

struct KindFolder {
    const char* settingsKey;    // the Settings key that names the folder, "SpritesDir"
    const char* defaultFolder;  // the folder DefaultSettings gives it, "Sprites/"
    AssetKind kind;
};

// Sprites and backgrounds are both images, loaded into one texture map, sprites first; texts
// come before scenes, which copy them as they are read.
inline constexpr KindFolder kKindFolders[] = {
    {"SpritesDir", "Sprites/", AssetKind::kImage},
    {"BackgroundsDir", "Backgrounds/", AssetKind::kImage},
    {"SoundsDir", "Sounds/", AssetKind::kSound},
    {"MusicDir", "Music/", AssetKind::kMusic},
    {"FontsDir", "Fonts/", AssetKind::kFont},
    {"TextDir", "Text/", AssetKind::kText},
    {"ScenesDir", "Scenes/", AssetKind::kScene},
};
inline constexpr std::size_t kKindFolderCount = sizeof kKindFolders / sizeof kKindFolders[0];

constexpr std::size_t IndexOf(AssetKind kind) {
    return static_cast<std::size_t>(kind);
}

// The folders of one kind are consecutive rows and load as one; the kinds follow each other in
// the order of AssetKind. So a kind is also an index, into an array of kKindCount.
constexpr std::size_t KindCountOfTable() {
    std::size_t count = 0;
    for (std::size_t row = 0; row < kKindFolderCount; ++row) {
        if (row == 0 || kKindFolders[row].kind != kKindFolders[row - 1].kind) {
            if (IndexOf(kKindFolders[row].kind) != count) {
                return 0;  // out of order, or a kind in two places
            }
            ++count;
        }
    }
    return count;
}
inline constexpr std::size_t kKindCount = KindCountOfTable();
static_assert(kKindCount == IndexOf(AssetKind::kScene) + 1,
              "kKindFolders lists every kind once, in the order of AssetKind, folders of a kind "
              "together");

// Every kind, in loading order.
constexpr std::array<AssetKind, kKindCount> AllKinds() {
    std::array<AssetKind, kKindCount> kinds{};
    for (std::size_t i = 0; i < kKindCount; ++i) {
        kinds[i] = static_cast<AssetKind>(i);
    }
    return kinds;
}
inline constexpr std::array<AssetKind, kKindCount> kKinds = AllKinds();

// The rows of kKindFolders that hold kind: [first, end).
struct KindRows {
    std::size_t first = 0, end = 0;
};
constexpr KindRows RowsOf(AssetKind kind) {
    std::size_t first = 0;
    while (first < kKindFolderCount && kKindFolders[first].kind != kind) {
        ++first;
    }
    std::size_t end = first;
    while (end < kKindFolderCount && kKindFolders[end].kind == kind) {
        ++end;
    }
    return {first, end};
}

// What loading an entry whose file fails leaves under its id.
enum class FailedEntry {
    kKeepsEarlier,  // an earlier file's asset stays; a new entry is empty (images)
    kEmpties,       // an empty asset, even over an earlier file's (sounds, tracks, fonts)
    kAddsNothing,   // nothing: an earlier file's asset stays, a new id is not added (texts)
    kStopsTheGame,  // the game stops at start-up (scenes)
};

// What loading a kind means beyond its loader.
struct KindRules {
    // What the checker decodes its files as, in its words and rule names ("bad-image"); null
    // for scenes, which it reads as scenes once every text is known.
    const char* checkedAs = nullptr;
    FailedEntry failed = FailedEntry::kEmpties;
    // Made with the audio device: a load without audio only walks its folders.
    bool audio = false;
    // Loaded again whole when any entry changes: its assets are bound to one another's storage.
    bool reloadsWhole = false;
    // Plays from its file: the entry playing is stopped before its file is read again, and
    // left playing while its files are unchanged.
    bool stopsPlaying = false;
};

constexpr KindRules RulesOf(AssetKind kind) {
    KindRules rules;
    switch (kind) {
        case AssetKind::kImage:
            rules.checkedAs = "image";
            rules.failed = FailedEntry::kKeepsEarlier;
            break;
        case AssetKind::kSound:
            // Each sound is bound to a buffer of one vector, which moves as it grows.
            rules.checkedAs = "sound";
            rules.audio = true;
            rules.reloadsWhole = true;
            break;
        case AssetKind::kMusic:
            rules.checkedAs = "music";
            rules.audio = true;
            rules.stopsPlaying = true;
            break;
        case AssetKind::kFont:
            rules.checkedAs = "font";
            break;
        case AssetKind::kText:
            rules.checkedAs = "text";
            rules.failed = FailedEntry::kAddsNothing;
            break;
        case AssetKind::kScene:
            rules.failed = FailedEntry::kStopsTheGame;
            break;
    }
    return rules;
}
