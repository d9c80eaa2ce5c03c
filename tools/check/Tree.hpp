#pragma once

// What one check of an asset tree has learnt so far, shared by its passes. CheckAssetTree
// (Check.cpp) runs them in order: walk the kind folders, decode the media (Media.cpp), read the
// scene files (SceneFiles.cpp), check each scene (SceneChecks.cpp), then the game as a whole
// (Paths.cpp).

#include <SFML/System/Vector2.hpp>
#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/AssetKinds.hpp"
#include "content/AssetWalk.hpp"
#include "tools/check/Check.hpp"
#include "tools/check/Glyphs.hpp"
#include "tools/check/JsonLocate.hpp"
#include "tools/check/Suggest.hpp"

// The texture size images and glyph textures are judged against. The game asks the machine's
// OpenGL driver; the checker has no window and judges every tree alike, by the largest size
// current drivers all hold: an image beyond it shows nothing on this machine's driver, and on
// most others.
constexpr unsigned kCheckedTextureSize = 16384;

struct Entry {
    AssetId id;
    std::string path;
};

// The file that an id ends up with in the game, and whether it decodes.
struct Known {
    std::string path;
    bool decodes = false;
    sf::Vector2u size;  // images only
};
using KnownMap = std::unordered_map<AssetId, Known>;

// One file read into a scene, kept for locating values in it.
struct SceneFile {
    std::string path;
    std::string text;
    // null when the file is not JSON. Where the game's reader stops at a fault, each fault has a
    // value of the wanted type in its place, at the pointers filled, so that the scene's other
    // checks can go on; findings there would only speak of the stand-ins.
    nlohmann::json document;
    std::vector<std::string> filled;
    // Where each value of text is, once the file has its place in its record: findings are
    // placed in time independent of the file's size.
    std::shared_ptr<const JsonPositions> positions;

    // The place of the value pointer leads to (or of the deepest value on its way there).
    TextPosition PositionOf(const std::string& pointer) const;
};

// Where a sprite, button or text box of a scene is written: a file of the scene's id and the
// JSON pointer of the element's object there.
struct Source {
    std::size_t file = 0;
    std::string pointer;
};

struct SceneRecord {
    std::vector<SceneFile> files;
    bool readable = true;  // every file read without a fault
    // When not readable: the scene read from the documents with their stand-ins, for the checks
    // of what the file says besides its faults; null when a fault has no stand-in.
    std::unique_ptr<Scene> repaired;
    std::vector<Source> sprites, buttons, textboxes;
};

// The ids of each kind, for "did you mean" (Suggest.hpp): made once every file is known.
struct Names {
    Suggestions textures, music, sounds, fonts, texts, scenes;
};

struct CheckedTree {
    CheckedTree(std::filesystem::path folder, const CheckOptions& checkOptions)
        : root(std::move(folder)), options(checkOptions) {}

    void Add(const std::string& file, TextPosition at, Severity severity, std::string rule,
             std::string message);
    // At the value pointer leads to in file (or the deepest value on its way there).
    void AddAt(const SceneFile& file, const std::string& pointer, Severity severity,
               std::string rule, std::string message);

    std::filesystem::path root;
    const CheckOptions& options;
    CheckResult result;
    // Files only, by kind: its folders one after the other, each in walk order.
    std::array<std::vector<Entry>, kKindCount> walks;
    KnownMap textures, sounds, music, fonts, texts;
    std::unordered_map<AssetId, std::string> gameTexts;  // as the game loads them, for "mdFile"
    std::map<AssetId, SceneRecord> records;              // every id with a scene file
    Names names;
    GlyphCoverage glyphs;
};

// What decoding one file gave.
struct Decoded {
    bool ok = false;
    std::string reason;    // why not, as SFML said it, or as the game's header check does
    sf::Vector2u size;     // images only
    bool refused = false;  // by the header check, before decoding
};
using Decoder = std::function<Decoded(const std::string& path)>;

// Media.cpp: decoders that write nothing, and the pass that runs one over a kind's files.
Decoded DecodeImage(const std::string& path);
Decoded DecodeAudio(const std::string& path, AssetKind kind);
Decoded DecodeFont(const std::string& path);
Decoded OpenText(const std::string& path);
// Decodes every entry of kind, reports those that fail (as RulesOf(kind).checkedAs), then
// settles which file each id ends up with (into known) and reports the ones that lose: the last
// file that decodes where a failed load leaves the earlier asset (images, texts), else the last.
void DecodeKind(CheckedTree& tree, const std::vector<Entry>& entries, KnownMap& known,
                AssetKind kind, const Decoder& decode);

// SceneFiles.cpp: every scene file read with the game's reader into result.scenes and records,
// with every fault of a file that does not read.
void ReadSceneFiles(CheckedTree& tree);

// SceneKeys.cpp: every key of a scene file that the game does not read.
void CheckSceneKeys(CheckedTree& tree, const SceneFile& file);

// SceneChecks.cpp: every check of one scene whose files all read, or read with stand-ins.
void CheckScene(CheckedTree& tree, const Scene& scene, const SceneRecord& record);

// Paths.cpp: the scenes the program itself names, and the scenes no way reaches.
void CheckFixedScenes(CheckedTree& tree, const std::string& folder);
void CheckReachable(CheckedTree& tree);

// A text or scene file that begins with a UTF-8 byte-order mark: the game drops it, but the author
// should know which file has one.
void CheckByteOrderMark(CheckedTree& tree, const std::string& path, const std::string& text);

// Wording shared by the passes.
std::string Quote(const std::string& text);
std::string FolderPath(const std::filesystem::path& root, const std::string& folder);
// For advice on files that share an identifier: "; Sprites/a.png is a link to ../b.png" for each
// of paths that is a symbolic link, named under root and by what the link holds; empty when none
// is. A link is named by its own path, so two files may share an identifier because of one.
std::string LinkNote(const std::filesystem::path& root, const std::vector<std::string>& paths);
// Why two files of one identifier are an error, whatever the game makes of them: an editor's
// backup ("x.json~") is one, and the players would get it too.
inline constexpr char kTwoFilesRefused[] = "the packages refuse two files of one identifier";
