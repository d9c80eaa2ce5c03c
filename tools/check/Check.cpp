#include "tools/check/Check.hpp"

#include <unistd.h>

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>
#include <SFML/System/Utf.hpp>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <exception>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <unordered_map>

#include "app/Application.hpp"
#include "app/Settings.hpp"
#include "assets/Files.hpp"
#include "assets/Loaders.hpp"
#include "scenes/SceneLoader.hpp"
#include "tools/check/Glyphs.hpp"
#include "tools/check/JsonLocate.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr char kDefaultFont[] = "Fonts/Roboto-Regular";
constexpr int kMaxFaultsPerFile = 100;

struct Entry {
    AssetId id;
    std::string path;
};

// What decoding one file gave.
struct Decoded {
    bool ok = false;
    std::string reason;  // why not, as SFML said it
    sf::Vector2u size;   // images only
};
using Decoder = std::function<Decoded(const std::string& path)>;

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
    json document;  // null when the file is not JSON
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
    std::vector<Source> sprites, buttons, textboxes;
};

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs load with SFML's error stream caught, keeping the reason SFML gives for a failure.
Decoded LoadQuietly(const std::function<bool()>& load) {
    std::ostringstream caught;
    std::streambuf* const previous = sf::err().rdbuf(caught.rdbuf());
    Decoded decoded;
    decoded.ok = load();
    sf::err().rdbuf(previous);
    std::string said = caught.str();
    said = said.substr(0, said.find('\n'));
    // "Failed to load image "x". Reason: ..." and "Failed to open sound file "x" (...)".
    if (std::size_t at = said.find("Reason: "); at != std::string::npos) {
        said = said.substr(at + 8);
    } else if (std::size_t open = said.rfind('('); open != std::string::npos) {
        said = said.substr(open + 1, said.rfind(')') - open - 1);
    }
    decoded.reason = said;
    return decoded;
}

// The media library is never handed a folder: its format probing would read one forever. The
// walk passes files only, but a link may still change under it.
Decoded DecodeImage(const std::string& path) {
    sf::Image image;
    Decoded decoded = LoadQuietly([&] { return !IsFolder(path) && image.loadFromFile(path); });
    decoded.size = image.getSize();
    return decoded;
}

Decoded DecodeAudio(const std::string& path) {
    sf::InputSoundFile file;
    return LoadQuietly([&] { return !IsFolder(path) && file.openFromFile(path); });
}

Decoded DecodeFont(const std::string& path) {
    sf::Font font;
    return LoadQuietly([&] { return !IsFolder(path) && font.loadFromFile(path); });
}

Decoded OpenText(const std::string& path) {
    std::ifstream file;
    return {OpenTextFile(file, path), "", {}};
}

// The edit distance of two ids, for "did you mean".
std::size_t Distance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// "; did you mean "X"?" for the closest candidate within a few edits, or nothing.
template <typename Ids>
std::string Suggest(const std::string& wrong, const Ids& candidates) {
    std::string best;
    std::size_t bestDistance = std::min<std::size_t>(3, wrong.size() / 2 + 1);
    for (const auto& candidate : candidates) {
        const std::string& id = candidate.first;
        const std::size_t d = Distance(wrong, id);
        if (d < bestDistance || (d == bestDistance && !best.empty() && id < best)) {
            best = id;
            bestDistance = d;
        }
    }
    return best.empty() ? "" : "; did you mean \"" + best + "\"?";
}

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

std::string Utf8Of(const sf::String& text) {
    std::string out;
    sf::Utf32::toUtf8(text.begin(), text.end(), std::back_inserter(out));
    return out;
}

std::string CharacterList(const std::vector<sf::Uint32>& characters) {
    std::string out;
    for (sf::Uint32 c : characters) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
        out += (out.empty() ? "" : ", ") + std::string(code);
        if (c >= 0x20 && c != 0x7F && c != 0xFFFD) {
            out += " '" + Utf8Of(sf::String(c)) + "'";
        }
    }
    return out;
}

std::string FolderPath(const fs::path& root, const std::string& folder) {
    std::string path = (root / folder).string();
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

class TreeChecker {
public:
    explicit TreeChecker(fs::path root) : root_(std::move(root)) {}

    CheckResult Run() {
        const Settings settings = DefaultSettings();
        for (const char* key : {"SpritesDir", "BackgroundsDir", "SoundsDir", "MusicDir", "FontsDir",
                                "TextDir", "ScenesDir"}) {
            walks_[key] = Walk(settings.at(key));
        }
        DecodeAll(walks_["SpritesDir"], textures_, "image", DecodeImage);
        DecodeAll(walks_["BackgroundsDir"], textures_, "image", DecodeImage);
        DecodeAll(walks_["SoundsDir"], sounds_, "sound", DecodeAudio);
        DecodeAll(walks_["MusicDir"], music_, "music", DecodeAudio);
        DecodeAll(walks_["FontsDir"], fonts_, "font", DecodeFont);
        DecodeAll(walks_["TextDir"], texts_, "text", OpenText);
        CheckLoadingImage(settings.at("BackgroundsDir"));
        ReadScenes();
        for (auto& [id, record] : records_) {
            if (record.readable) {
                CheckScene(result_.scenes[id], record);
            }
        }
        CheckFixedScenes(settings.at("ScenesDir"));
        CheckReachable();
        SortFindings(result_.findings);
        return std::move(result_);
    }

private:
    void Add(const std::string& file, TextPosition at, Severity severity, std::string rule,
             std::string message) {
        result_.findings.push_back(
            {file, at.line, at.column, severity, std::move(message), std::move(rule)});
    }
    void AddAt(const SceneFile& file, const std::string& pointer, Severity severity,
               std::string rule, std::string message) {
        Add(file.path, LocateJsonPointer(file.text, pointer).position, severity, std::move(rule),
            std::move(message));
    }

    // The entries of one kind folder, files only, in walk order. A folder the game cannot walk
    // stops it at start-up.
    std::vector<Entry> Walk(const std::string& folder) {
        std::vector<Entry> entries;
        const std::string where = FolderPath(root_, folder);
        if (!IsFolder(where)) {
            Add(where, {}, Severity::kError, "missing-folder",
                "missing folder " + Quote(folder) + ": the game stops at start-up");
            return entries;
        }
        try {
            WalkAssetFolder(root_, folder, [&](const AssetId& id, const std::string& path) {
                // Sub-folders are entries too, but no reference can use what they leave.
                if (!IsFolder(path)) {
                    entries.push_back({id, path});
                    ++result_.fileCount;
                }
            });
        } catch (const fs::filesystem_error& error) {
            Add(where, {}, Severity::kError, "unreadable-folder",
                "the game cannot walk this folder and stops at start-up: " +
                    std::string(error.what()));
        }
        return entries;
    }

    // Decodes every entry, reports those that fail, then settles which file each id ends up
    // with and reports the ones that lose. Images keep the last file that decodes (a failed
    // load leaves an earlier texture), texts the last that opens; the rest the last file.
    void DecodeAll(const std::vector<Entry>& entries, KnownMap& known, const std::string& kind,
                   const Decoder& decode) {
        std::map<AssetId, std::vector<Known>> byId;
        for (const Entry& entry : entries) {
            const Decoded decoded = decode(entry.path);
            if (!decoded.ok) {
                const std::string article = kind == "image" ? "an " : kind == "music" ? "" : "a ";
                Add(entry.path, {}, Severity::kWarning, "bad-" + kind,
                    kind == "text"
                        ? "cannot be read: the text boxes that use it show nothing"
                        : "does not decode as " + article + kind +
                              (decoded.reason.empty() ? "" : " (" + decoded.reason + ")") +
                              ": the game shows or plays nothing for " + Quote(entry.id));
            }
            byId[entry.id].push_back({entry.path, decoded.ok, decoded.size});
        }
        const bool keepsLastGood = kind == "image" || kind == "text";
        for (auto& [id, files] : byId) {
            std::size_t winner = files.size() - 1;
            if (keepsLastGood) {
                for (std::size_t i = files.size(); i-- > 0;) {
                    if (files[i].decodes) {
                        winner = i;
                        break;
                    }
                }
            }
            for (std::size_t i = 0; i < files.size(); ++i) {
                if (i != winner) {
                    Add(files[i].path, {}, Severity::kWarning, "duplicate-id",
                        "has the same identifier " + Quote(id) + " as " + files[winner].path +
                            ", which the game uses (" +
                            (i < winner ? "the later one in walk order" : "this one fails") +
                            "); rename one of them");
                }
            }
            if (kind != "text" || files[winner].decodes) {
                known[id] = files[winner];
            }
        }
    }

    void CheckLoadingImage(const std::string& folder) {
        const fs::path loading = root_ / folder / "loading.png";
        if (IsFolder(FolderPath(root_, folder)) && !fs::exists(loading)) {
            Add(FolderPath(root_, folder), {}, Severity::kWarning, "no-loading-image",
                "no " + Quote("loading.png") + " here: the loading screen shows plain white");
        }
    }

    void ReadScenes() {
        // The game's own text loader gives the texts that "mdFile" copies.
        try {
            LoadTexts(gameTexts_, root_, DefaultSettings().at("TextDir"));
        } catch (const fs::filesystem_error&) {
            // already reported by the walk
        }
        std::map<AssetId, std::vector<std::string>> pathsById;
        for (const Entry& entry : walks_["ScenesDir"]) {
            SceneRecord& record = records_[entry.id];
            Scene& scene = result_.scenes[entry.id];
            SceneFile file{entry.path, ReadBytes(entry.path), nullptr};
            pathsById[entry.id].push_back(entry.path);
            try {
                if (LoadScene(scene, entry.id, entry.path, gameTexts_)) {
                    std::istringstream in(file.text);
                    in >> file.document;
                } else {
                    record.readable = false;
                    Add(entry.path, {}, Severity::kWarning, "bad-scene",
                        "cannot be read: the game leaves this scene empty");
                }
            } catch (const SceneFileError& error) {
                record.readable = false;
                if (json fill = ReportSceneError(file, entry, error); !fill.is_null()) {
                    ReportLaterFaults(file, entry, error.pointer(), std::move(fill));
                }
            }
            if (record.readable) {
                const std::size_t index = record.files.size();
                ListElements(file.document, "sprites", index, record.sprites);
                ListElements(file.document, "buttons", index, record.buttons);
                ListElements(file.document, "textboxes", index, record.textboxes);
                // The lists must line up with what LoadScene appended, or no finding can be placed.
                if (record.sprites.size() != scene.sprites.size() ||
                    record.buttons.size() != scene.buttons.size() ||
                    record.textboxes.size() != scene.textboxes.size()) {
                    record.readable = false;
                }
            }
            record.files.push_back(std::move(file));
        }
        for (const auto& [id, paths] : pathsById) {
            for (std::size_t i = 0; i + 1 < paths.size(); ++i) {
                Add(paths[i], {}, Severity::kWarning, "duplicate-id",
                    "has the same identifier " + Quote(id) + " as " + paths.back() +
                        ": the game reads both into one scene, the lists of both, \"background\" "
                        "and \"music\" from the later one in walk order; rename one of them");
            }
        }
    }

    // The elements of a list as LoadScene walks them: array items, or object members in key
    // order; null or missing is no element.
    static void ListElements(const json& document, const std::string& key, std::size_t file,
                             std::vector<Source>& out) {
        if (!document.is_object() || !document.contains(key)) {
            return;
        }
        const json::json_pointer base("/" + key);
        for (const auto& item : document.at(key).items()) {
            out.push_back({file, (base / item.key()).to_string()});
        }
    }

    // The game stops at a file's first fault, but an author wants them all: put a value of the
    // wanted type in place of each fault in turn and read the file again with the game's reader,
    // until it reads or a fault has no such value.
    void ReportLaterFaults(const SceneFile& file, const Entry& entry, std::string pointer,
                           json fill) {
        json document;
        try {
            std::istringstream in(file.text);
            in >> document;
        } catch (const json::exception&) {
            return;
        }
        const fs::path scratch =
            fs::temp_directory_path() / ("vaelmoor-check-" + std::to_string(getpid()) + ".json");
        for (int round = 0; round < kMaxFaultsPerFile && !fill.is_null(); ++round) {
            document[json::json_pointer(pointer)] = std::move(fill);
            std::ofstream(scratch) << document.dump();
            Scene ignored;
            try {
                LoadScene(ignored, entry.id, scratch.string(), gameTexts_);
                break;
            } catch (const SceneFileError& error) {
                if (error.pointer() == pointer) {
                    break;  // the filled value did not help; say no more than is sure
                }
                pointer = error.pointer();
                fill = ReportSceneError(file, entry, error);
            }
        }
        std::error_code ignored;
        fs::remove(scratch, ignored);
    }

    // Reports why a scene file does not read. Returns a value that, in place of the offending
    // one, lets the reader go on: "" or 0 for the type the reader wanted; null when there is
    // none (a syntax error, or an object wanted where something else is).
    json ReportSceneError(const SceneFile& file, const Entry& entry, const SceneFileError& error) {
        std::string reason = error.what();
        std::string rule = "scene-type";
        bool syntax = false;
        try {
            std::rethrow_if_nested(error);
        } catch (const json::parse_error& e) {
            reason = e.what();
            syntax = true;
        } catch (const json::exception& e) {
            reason = e.what();
        } catch (const std::out_of_range& e) {
            reason = e.what();
            rule = "scene-range";
        } catch (...) {
        }
        // Drop the library's "[json.exception.type_error.302] " prefix.
        if (reason.rfind("[json.exception.", 0) == 0) {
            reason = reason.substr(reason.find("] ") + 2);
        }
        const std::string stopper = "; the game stops at start-up";
        if (syntax) {
            TextPosition at;
            int line = 0, column = 0;
            if (std::sscanf(reason.c_str(), "parse error at line %d, column %d", &line, &column) ==
                2) {
                at = {line, column};
            }
            const std::string extension = fs::path(entry.path).extension().string();
            if (extension != ".json") {
                Add(file.path, at, Severity::kError, "stray-file",
                    "not a scene file, yet the game reads every file in the scenes folder as "
                    "one and stops at start-up; move it elsewhere (" +
                        reason + ")");
            } else {
                Add(file.path, at, Severity::kError, "scene-syntax",
                    "not valid JSON: " + reason + stopper);
            }
            return nullptr;
        }
        json fill = nullptr;
        if (rule == "scene-range" || reason.rfind("type must be number", 0) == 0) {
            fill = 0;
        } else if (reason.rfind("type must be string", 0) == 0) {
            fill = "";
        }
        const std::string& pointer = error.pointer();
        const JsonLocation location = LocateJsonPointer(file.text, pointer);
        if (!location.found) {
            const std::string key = pointer.substr(pointer.rfind('/') + 1);
            Add(file.path, location.position, Severity::kError, "scene-missing-key",
                "missing required key " + Quote(key) + " (" + pointer + ")" + stopper);
            return fill;
        }
        if (reason.find("cannot use operator[]") != std::string::npos) {
            reason = "must be an object";
        }
        Add(file.path, location.position, Severity::kError, rule,
            (pointer.empty() ? "the scene" : pointer) + ": " + reason + stopper);
        return fill;
    }

    bool Has(const SceneFile& file, const std::string& pointer) const {
        return file.document.contains(json::json_pointer(pointer));
    }

    // Every check of one scene whose files all read.
    void CheckScene(const Scene& scene, const SceneRecord& record) {
        const SceneFile& last = record.files.back();
        if (!textures_.count(scene.backgroundId)) {
            AddAt(last, "/background", Severity::kWarning, "unknown-texture",
                  "\"background\" " + Quote(scene.backgroundId) +
                      " names no image: the game fills the window with white" +
                      Suggest(scene.backgroundId, textures_));
        }
        if (!scene.musicId.empty() && !music_.count(scene.musicId)) {
            AddAt(last, "/music", Severity::kWarning, "unknown-music",
                  "\"music\" " + Quote(scene.musicId) + " names no music: the scene is silent" +
                      Suggest(scene.musicId, music_));
        }
        const SceneIndex index = BuildSceneIndex(scene);
        std::unordered_map<std::string, std::size_t> spriteIds;
        for (std::size_t i = 0; i < scene.sprites.size(); ++i) {
            spriteIds.emplace(scene.sprites[i].id, i);
        }
        for (std::size_t i = 0; i < scene.sprites.size(); ++i) {
            CheckSprite(scene, record, index, i);
        }
        for (std::size_t b = 0; b < scene.buttons.size(); ++b) {
            CheckButton(scene, record, index, spriteIds, b);
        }
        for (std::size_t t = 0; t < scene.textboxes.size(); ++t) {
            CheckTextBox(scene, record, index, spriteIds, t);
        }
        CheckWayOut(scene, record, index);
    }

    const SceneFile& FileOf(const SceneRecord& record, const Source& source) const {
        return record.files[source.file];
    }

    void CheckSprite(const Scene& scene, const SceneRecord& record, const SceneIndex& index,
                     std::size_t i) {
        const SceneSprite& sprite = scene.sprites[i];
        const Source& source = record.sprites[i];
        const SceneFile& file = FileOf(record, source);
        if (index.firstOfId[i] != i) {
            const Source& first = record.sprites[index.firstOfId[i]];
            const TextPosition at =
                LocateJsonPointer(FileOf(record, first).text, first.pointer).position;
            AddAt(file, source.pointer + "/id", Severity::kWarning, "duplicate-sprite",
                  "sprite id " + Quote(sprite.id) + " is already taken (line " +
                      std::to_string(at.line) +
                      "): this sprite is never drawn, every use of the id finds the first");
        } else if (sprite.id.empty()) {
            for (std::size_t b = 0; b < scene.buttons.size(); ++b) {
                if (scene.buttons[b].hoverSpriteId.empty()) {
                    const TextPosition at =
                        LocateJsonPointer(FileOf(record, record.buttons[b]).text,
                                          record.buttons[b].pointer)
                            .position;
                    AddAt(file, source.pointer + "/id", Severity::kWarning, "hidden-sprite",
                          "this sprite with an empty id is never drawn: the button at line " +
                              std::to_string(at.line) +
                              " has no \"onHover\", and its empty hover id hides this sprite; "
                              "give the sprite an id");
                    break;
                }
            }
        }
        auto texture = textures_.find(sprite.textureId);
        if (texture == textures_.end()) {
            AddAt(file, source.pointer + "/path", Severity::kWarning, "unknown-texture",
                  "\"path\" " + Quote(sprite.textureId) +
                      " names no image: the sprite draws nothing" +
                      Suggest(sprite.textureId, textures_));
            return;
        }
        const sf::IntRect crop = sprite.sprite.getTextureRect();
        if (!texture->second.decodes || crop == sf::IntRect()) {
            return;  // no crop, or one that the game ignores
        }
        const sf::Vector2u size = texture->second.size;
        const std::string where = source.pointer + "/crop";
        if (crop.width == 0 || crop.height == 0) {
            AddAt(file, where, Severity::kWarning, "crop-outside",
                  "the crop has no area: the sprite draws nothing");
            return;
        }
        const int left = std::min(crop.left, crop.left + crop.width);
        const int right = std::max(crop.left, crop.left + crop.width);
        const int top = std::min(crop.top, crop.top + crop.height);
        const int bottom = std::max(crop.top, crop.top + crop.height);
        if (left < 0 || top < 0 || right > static_cast<int>(size.x) ||
            bottom > static_cast<int>(size.y)) {
            AddAt(file, where, Severity::kWarning, "crop-outside",
                  "the crop (" + std::to_string(crop.left) + ", " + std::to_string(crop.top) +
                      ", " + std::to_string(crop.width) + " x " + std::to_string(crop.height) +
                      ") leaves the " + std::to_string(size.x) + " x " + std::to_string(size.y) +
                      " image " + Quote(sprite.textureId) +
                      ": outside it the edge pixels are smeared");
        }
    }

    // The sprite's on-screen bounds, as SFML computes them once the texture is attached;
    // false when its image is unknown.
    bool SpriteBounds(const SceneSprite& sprite, sf::FloatRect& bounds) const {
        auto texture = textures_.find(sprite.textureId);
        if (texture == textures_.end() || !texture->second.decodes) {
            return false;
        }
        sf::IntRect rect = sprite.sprite.getTextureRect();
        if (rect == sf::IntRect()) {
            rect = {0, 0, static_cast<int>(texture->second.size.x),
                    static_cast<int>(texture->second.size.y)};
        }
        bounds = sprite.sprite.getTransform().transformRect(
            {0.f, 0.f, static_cast<float>(std::abs(rect.width)),
             static_cast<float>(std::abs(rect.height))});
        return true;
    }

    void CheckButton(const Scene& scene, const SceneRecord& record, const SceneIndex& index,
                     const std::unordered_map<std::string, std::size_t>& spriteIds, std::size_t b) {
        const SceneButton& button = scene.buttons[b];
        const Source& source = record.buttons[b];
        const SceneFile& file = FileOf(record, source);
        if (index.buttonSprite[b] == SceneIndex::npos) {
            AddAt(file, source.pointer + "/spriteId", Severity::kWarning, "button-sprite",
                  "\"spriteId\" " + Quote(button.spriteId) +
                      " names no sprite of this scene: the button cannot be clicked" +
                      Suggest(button.spriteId, spriteIds));
        } else {
            const std::size_t s = index.buttonSprite[b];
            sf::FloatRect bounds;
            const sf::FloatRect window(0.f, 0.f, kWindowWidth, kWindowHeight);
            if (SpriteBounds(scene.sprites[s], bounds)) {
                const bool inside = bounds.left >= 0.f && bounds.top >= 0.f &&
                                    bounds.left + bounds.width <= window.width &&
                                    bounds.top + bounds.height <= window.height;
                sf::FloatRect overlap;
                const bool touches = bounds.intersects(window, overlap) && overlap.width > 0.f &&
                                     overlap.height > 0.f;
                if (!inside) {
                    std::ostringstream span;
                    span << "(" << bounds.left << ", " << bounds.top << ") to ("
                         << bounds.left + bounds.width << ", " << bounds.top + bounds.height << ")";
                    AddAt(FileOf(record, record.sprites[s]),
                          record.sprites[s].pointer + "/position", Severity::kWarning,
                          "button-offscreen",
                          "the sprite of button " + Quote(button.spriteId) + " spans " +
                              span.str() + ", " +
                              (touches ? "partly outside the 1280 x 720 window"
                                       : "wholly outside the 1280 x 720 window: it cannot be "
                                         "clicked"));
                }
            }
        }
        if (!button.hoverSpriteId.empty() && index.buttonHover[b] == SceneIndex::npos) {
            AddAt(file, source.pointer + "/onHover", Severity::kWarning, "hover-sprite",
                  "\"onHover\" " + Quote(button.hoverSpriteId) +
                      " names no sprite of this scene: the button vanishes while hovered" +
                      Suggest(button.hoverSpriteId, spriteIds));
        }
        if (button.targetScene == kResume) {
            if (scene.id == kStartScene) {
                AddAt(file, source.pointer + "/targetScene", Severity::kWarning,
                      "resume-on-main-menu",
                      "\"RESUME\" on the main menu does nothing when the game starts: there is "
                      "no scene to go back to yet");
            }
        } else if (!records_.count(button.targetScene)) {
            AddAt(file, source.pointer + "/targetScene", Severity::kWarning, "unknown-scene",
                  "\"targetScene\" " + Quote(button.targetScene) +
                      " names no scene: the button leads to an empty screen" +
                      Suggest(button.targetScene, records_));
        }
        if (!button.soundId.empty() && !sounds_.count(button.soundId)) {
            AddAt(file, source.pointer + "/soundId", Severity::kWarning, "unknown-sound",
                  "\"soundId\" " + Quote(button.soundId) + " names no sound" +
                      Suggest(button.soundId, sounds_));
        }
    }

    void CheckTextBox(const Scene& scene, const SceneRecord& record, const SceneIndex& index,
                      const std::unordered_map<std::string, std::size_t>& spriteIds,
                      std::size_t t) {
        const SceneTextBox& box = scene.textboxes[t];
        const Source& source = record.textboxes[t];
        const SceneFile& file = FileOf(record, source);
        if (index.textAnchor[t] == SceneIndex::npos) {
            AddAt(file, source.pointer + "/spriteId", Severity::kError, "textbox-sprite",
                  "\"spriteId\" " + Quote(box.spriteId) +
                      " names no sprite of this scene: the game stops on the scene's first "
                      "frame (\"Sprite with id " +
                      box.spriteId + " not found\")" + Suggest(box.spriteId, spriteIds));
        }
        const bool fromFile = !Has(file, source.pointer + "/text");
        const std::string textPointer = source.pointer + (fromFile ? "/mdFile" : "/text");
        if (fromFile) {
            const std::string mdFile = file.document.at(json::json_pointer(textPointer));
            if (!texts_.count(mdFile)) {
                AddAt(file, textPointer, Severity::kWarning, "unknown-text",
                      "\"mdFile\" " + Quote(mdFile) + " names no text: the text box is empty" +
                          Suggest(mdFile, texts_));
            }
        }
        auto font = fonts_.find(box.fontId);
        if (font == fonts_.end()) {
            const bool named = Has(file, source.pointer + "/fontId");
            AddAt(file, source.pointer + (named ? "/fontId" : ""), Severity::kWarning,
                  "unknown-font",
                  (named ? "\"fontId\" " + Quote(box.fontId)
                         : "the default font " + Quote(kDefaultFont) + " (no \"fontId\")") +
                      " names no font: the text box draws nothing" + Suggest(box.fontId, fonts_));
            return;
        }
        if (!font->second.decodes) {
            return;
        }
        const std::vector<sf::Uint32> missing =
            glyphs_.Missing(font->second.path, box.text.getString());
        if (!missing.empty()) {
            AddAt(file, textPointer, Severity::kWarning, "missing-glyph",
                  "the font " + Quote(box.fontId) + " has no glyph for " + CharacterList(missing) +
                      ": it shows an empty box instead" +
                      (std::count(missing.begin(), missing.end(), 0xFFFD)
                           ? " (U+FFFD stands for bytes that are not UTF-8)"
                           : ""));
        }
    }

    // A way out is a button the player can click; Escape does nothing on the main menu.
    void CheckWayOut(const Scene& scene, const SceneRecord& record, const SceneIndex& index) {
        if (scene.id == kExitScene) {
            return;  // arriving ends the game
        }
        for (std::size_t b = 0; b < scene.buttons.size(); ++b) {
            if (index.buttonSprite[b] != SceneIndex::npos) {
                return;
            }
        }
        AddAt(record.files.back(), "", Severity::kWarning, "no-way-out",
              scene.id == kStartScene
                  ? "the main menu has no button to click, and Escape does nothing here: the "
                    "player can go nowhere"
                  : "no button leads out of this scene: only Escape does");
    }

    void CheckFixedScenes(const std::string& folder) {
        const std::string where = FolderPath(root_, folder);
        if (!IsFolder(where)) {
            return;
        }
        if (!records_.count(kStartScene)) {
            Add(where, {}, Severity::kError, "no-main-menu",
                "no scene " + Quote(kStartScene) +
                    " (main_menu.json here): the game starts on "
                    "an empty screen");
        }
        if (!records_.count(kPauseScene)) {
            Add(where, {}, Severity::kWarning, "no-escape",
                "no scene " + Quote(kPauseScene) +
                    " (escape.json here): Escape leads to an "
                    "empty screen that nothing leaves");
        }
        if (!records_.count(kExitScene)) {
            Add(where, {}, Severity::kError, "no-exit",
                "no scene " + Quote(kExitScene) +
                    " (exit.json here): no button can end the "
                    "game, only closing the window");
        }
    }

    // Scenes that no sequence of clicks and Escape presses from the main menu reaches.
    void CheckReachable() {
        if (!records_.count(kStartScene)) {
            return;  // then nothing is reached, and that is reported already
        }
        std::set<AssetId> reached{kStartScene};
        std::deque<AssetId> queue{kStartScene};
        while (!queue.empty()) {
            const AssetId id = queue.front();
            queue.pop_front();
            if (id == kExitScene) {
                continue;
            }
            std::vector<AssetId> next;
            if (id != kStartScene) {
                next.push_back(kPauseScene);
            }
            const Scene& scene = result_.scenes[id];
            const SceneIndex index = BuildSceneIndex(scene);
            for (std::size_t b = 0; b < scene.buttons.size(); ++b) {
                if (index.buttonSprite[b] != SceneIndex::npos &&
                    scene.buttons[b].targetScene != kResume) {
                    next.push_back(scene.buttons[b].targetScene);
                }
            }
            for (const AssetId& target : next) {
                if (records_.count(target) && reached.insert(target).second) {
                    queue.push_back(target);
                }
            }
        }
        for (const auto& [id, record] : records_) {
            // A scene file that does not read has its own finding; this one waits for the fix.
            if (record.readable && !reached.count(id)) {
                AddAt(record.files.back(), "", Severity::kWarning, "unreachable",
                      "no way from " + Quote(kStartScene) + " leads to " + Quote(id) +
                          ": no button targets it from a reachable scene");
            }
        }
    }

    fs::path root_;
    CheckResult result_;
    std::map<std::string, std::vector<Entry>> walks_;
    KnownMap textures_, sounds_, music_, fonts_, texts_;
    std::unordered_map<AssetId, std::string> gameTexts_;
    std::map<AssetId, SceneRecord> records_;
    GlyphCoverage glyphs_;
};

}  // namespace

CheckResult CheckAssetTree(const fs::path& root) {
    return TreeChecker(root).Run();
}
