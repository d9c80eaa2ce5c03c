#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>

#include "assets/Loaders.hpp"
#include "content/Files.hpp"
#include "scenes/SceneReader.hpp"
#include "tools/check/JsonText.hpp"
#include "tools/check/Tree.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kMaxFaultsPerFile = 100;
constexpr char kStopper[] = "; the game stops at start-up";

// The elements of a list as the reader walks them: array items, or object members in key order;
// null or missing is no element.
void ListElements(const json& document, const std::string& key, std::size_t file,
                  std::vector<Source>& out) {
    if (!document.is_object() || !document.contains(key)) {
        return;
    }
    const json::json_pointer base("/" + key);
    for (const auto& item : document.at(key).items()) {
        out.push_back({file, (base / item.key()).to_string()});
    }
}

// A value of the type the reader wanted, to put in place of a faulty one so that reading can go
// on; null when there is none (a syntax error, or an object wanted where something else is).
json FillFor(const SceneFileError& error) {
    if (error.fault() == SceneFault::kOutOfRange || error.wanted() == "number") {
        return 0;
    }
    if (error.wanted() == "string") {
        return "";
    }
    return nullptr;
}

// Reports why a scene file does not read. Returns FillFor the error.
json ReportSceneError(CheckedTree& tree, const SceneFile& file, const Entry& entry,
                      const SceneFileError& error) {
    const std::string reason = error.Description();
    if (error.fault() == SceneFault::kSyntax) {
        // The library says where a syntax error is, but not where a number too large is.
        TextPosition at{error.line(), error.column()};
        if (error.line() <= 0) {
            const JsonLocation number = LocateOverflowingNumber(file.text);
            at = number.found ? number.position : TextPosition{};
        }
        if (PathOf(entry.path).extension() != ".json") {
            tree.Add(file.path, at, Severity::kError, "stray-file",
                     "not a scene file, yet the game reads every file in the scenes folder as "
                     "one and stops at start-up; move it elsewhere (" +
                         reason + ")");
        } else {
            tree.Add(file.path, at, Severity::kError, "scene-syntax",
                     "not valid JSON: " + reason + kStopper);
        }
        return nullptr;
    }
    const std::string& pointer = error.pointer();
    const JsonLocation location = LocateJsonPointer(file.text, pointer);
    if (error.fault() == SceneFault::kMissingKey) {
        // In the game's own words.
        tree.Add(file.path, location.position, Severity::kError, "scene-missing-key",
                 reason + " (" + pointer + ")" + kStopper);
        return FillFor(error);
    }
    const bool range = error.fault() == SceneFault::kOutOfRange;
    const std::string said = error.wanted() == "object" ? "must be an object" : reason;
    tree.Add(file.path, location.position, Severity::kError, range ? "scene-range" : "scene-type",
             (pointer.empty() ? "the scene" : pointer) + ": " + said + kStopper);
    return FillFor(error);
}

// The game stops at a file's first fault, but an author wants them all: put a value of the
// wanted type in place of each fault in turn and read the file again with the game's reader,
// until it reads or a fault has no such value. Returns whether it read: file.document then holds
// the stand-ins, at file.filled.
bool ReportLaterFaults(CheckedTree& tree, SceneFile& file, const Entry& entry, std::string pointer,
                       json fill) {
    if (file.document.is_null()) {
        return false;
    }
    // Read again rather than copied: the copy constructor recurses once a level, the parser does
    // not, and file.document is still what the text reads as.
    json document;
    std::istringstream text(file.text);
    text >> document;
    for (int round = 0; round < kMaxFaultsPerFile && !fill.is_null(); ++round) {
        document[json::json_pointer(pointer)] = std::move(fill);
        file.filled.push_back(pointer);
        Scene ignored;
        try {
            ReadScene(ignored, entry.id, JsonText(document), entry.path, tree.gameTexts);
            file.document = std::move(document);
            return true;
        } catch (const SceneFileError& error) {
            if (error.pointer() == pointer) {
                return false;  // the filled value did not help; say no more than is sure
            }
            pointer = error.pointer();
            fill = ReportSceneError(tree, file, entry, error);
        }
    }
    return false;
}

// The sources of a record's sprites, buttons and text boxes, file by file; false when they do not
// line up with what the reader appended to scene, when no finding could be placed.
bool ListSources(SceneRecord& record, const Scene& scene) {
    for (std::size_t index = 0; index < record.files.size(); ++index) {
        const json& document = record.files[index].document;
        ListElements(document, "sprites", index, record.sprites);
        ListElements(document, "buttons", index, record.buttons);
        ListElements(document, "textboxes", index, record.textboxes);
    }
    return record.sprites.size() == scene.sprites.size() &&
           record.buttons.size() == scene.buttons.size() &&
           record.textboxes.size() == scene.textboxes.size();
}

// The scene of a record whose files read only with stand-ins, read as the game would read them.
std::unique_ptr<Scene> ReadRepaired(CheckedTree& tree, const AssetId& id,
                                    const SceneRecord& record) {
    auto scene = std::make_unique<Scene>();
    try {
        for (const SceneFile& file : record.files) {
            ReadScene(*scene, id, JsonText(file.document), file.path, tree.gameTexts);
        }
    } catch (const SceneFileError&) {
        return nullptr;
    }
    return scene;
}

}  // namespace

void ReadSceneFiles(CheckedTree& tree) {
    // The game's own text loader gives the texts that "mdFile" copies, from the files walked (a
    // walk that failed is reported, and loads as far as it got, as in the game).
    std::vector<AssetEntry> texts;
    for (const Entry& entry : tree.walks[IndexOf(AssetKind::kText)]) {
        texts.push_back({entry.id, entry.path});
    }
    LoadTextEntries(tree.gameTexts, texts);
    std::map<AssetId, std::vector<std::string>> pathsById;
    std::map<AssetId, bool> repairable;
    for (const Entry& entry : tree.walks[IndexOf(AssetKind::kScene)]) {
        SceneRecord& record = tree.records[entry.id];
        Scene& scene = tree.result.scenes[entry.id];
        SceneFile file{entry.path, "", nullptr, {}, nullptr};
        pathsById[entry.id].push_back(entry.path);
        bool repaired = false;
        std::ifstream in;
        if (!OpenTextFile(in, entry.path)) {
            record.readable = false;
            tree.Add(entry.path, {}, Severity::kWarning, "bad-scene",
                     "cannot be read: the game leaves this scene empty");
        } else {
            file.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            CheckByteOrderMark(tree, entry.path, file.text);
            try {
                std::istringstream text(file.text);
                text >> file.document;
            } catch (const json::exception&) {
                file.document = nullptr;  // the reader says where
            }
            CheckSceneKeys(tree, file);
            try {
                ReadScene(scene, entry.id, file.text, entry.path, tree.gameTexts);
                repaired = true;
            } catch (const SceneFileError& error) {
                record.readable = false;
                if (json fill = ReportSceneError(tree, file, entry, error); !fill.is_null()) {
                    repaired =
                        ReportLaterFaults(tree, file, entry, error.pointer(), std::move(fill));
                }
            }
        }
        bool& all = repairable.try_emplace(entry.id, true).first->second;
        all = all && repaired;
        record.files.push_back(std::move(file));
    }
    for (auto& [id, record] : tree.records) {
        if (!record.readable && repairable[id]) {
            record.repaired = ReadRepaired(tree, id, record);
        }
        const Scene* scene = record.readable ? &tree.result.scenes[id] : record.repaired.get();
        if (scene != nullptr && !ListSources(record, *scene)) {
            record.readable = false;
            record.repaired = nullptr;
        }
    }
    // The files are in place: from here on, findings locate values through an index.
    for (auto& [id, record] : tree.records) {
        for (SceneFile& file : record.files) {
            if (record.readable || record.repaired) {
                file.positions = std::make_shared<JsonPositions>(file.text);
            }
        }
    }
    for (const auto& [id, paths] : pathsById) {
        for (std::size_t i = 0; i + 1 < paths.size(); ++i) {
            tree.Add(paths[i], {}, Severity::kError, "duplicate-id",
                     "has the same identifier " + Quote(id) + " as " + paths.back() +
                         ": the game reads both into one scene, the lists of both, "
                         "\"background\" and \"music\" from the later one in walk order; " +
                         kTwoFilesRefused + LinkNote(tree.root, {paths[i], paths.back()}) +
                         "; rename one of them");
        }
    }
}
