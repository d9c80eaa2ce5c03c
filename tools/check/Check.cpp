#include "tools/check/Check.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "content/Files.hpp"
#include "content/Settings.hpp"
#include "tools/check/Shipment.hpp"
#include "tools/check/Tree.hpp"

namespace fs = std::filesystem;

namespace {

// The files of one kind folder, in walk order. A folder the game cannot walk stops it at
// start-up.
std::vector<Entry> WalkKind(CheckedTree& tree, const std::string& folder) {
    std::vector<Entry> entries;
    const std::string where = FolderPath(tree.root, folder);
    if (!IsFolder(where)) {
        tree.Add(where, {}, Severity::kError, "missing-folder",
                 "missing folder " + Quote(folder) + ": the game stops at start-up");
        return entries;
    }
    try {
        WalkAssetFolder(tree.root, folder, [&](const AssetId& id, const std::string& path) {
            // Sub-folders are entries too, but no reference can use what they leave.
            if (!IsFolder(path)) {
                entries.push_back({id, path});
                ++tree.result.fileCount;
            }
        });
    } catch (const fs::filesystem_error& error) {
        tree.Add(
            where, {}, Severity::kError, "unreadable-folder",
            "the game cannot walk this folder and stops at start-up: " + std::string(error.what()));
    }
    return entries;
}

// Stays silent when the folder itself is absent, and points at the folder because there is no file
// to point at.
void CheckLoadingImage(CheckedTree& tree, const std::string& folder) {
    const fs::path loading = tree.root / folder / "loading.png";
    if (IsFolder(FolderPath(tree.root, folder)) && !fs::exists(loading)) {
        tree.Add(FolderPath(tree.root, folder), {}, Severity::kWarning, "no-loading-image",
                 "no " + Quote("loading.png") + " here: the loading screen shows plain white");
    }
}

// The game shows a text file whole, but for a leading byte-order mark: a line break at its end is
// an empty last line, which raises the centred block by half a line.
void CheckTextFiles(CheckedTree& tree, const std::vector<Entry>& entries) {
    for (const Entry& entry : entries) {
        std::ifstream in;
        if (!OpenTextFile(in, entry.path)) {
            continue;  // reported by the decoding pass
        }
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        CheckByteOrderMark(tree, entry.path, text);
        if (text.empty() || text.back() != '\n') {
            continue;
        }
        const auto lines = std::count(text.begin(), text.end(), '\n');
        const std::size_t lineStart = text.rfind('\n', text.size() - 2);
        const std::size_t column =
            text.size() - (lineStart == std::string::npos || text.size() < 2 ? 0 : lineStart + 1);
        tree.Add(entry.path, {static_cast<int>(lines), static_cast<int>(column)},
                 Severity::kWarning, "text-final-newline",
                 "ends in a line break, which a text box shows: an empty last line that raises "
                 "the text by half a line; remove the final line break");
    }
}

}  // namespace

CheckResult CheckAssetTree(const fs::path& root, const CheckOptions& options) {
    CheckedTree tree(root, options);
    const Settings settings = DefaultSettings();
    for (const KindFolder& folder : kKindFolders) {
        std::vector<Entry>& walked = tree.walks[IndexOf(folder.kind)];
        for (Entry& entry : WalkKind(tree, settings.at(folder.settingsKey))) {
            walked.push_back(std::move(entry));
        }
    }
    for (const AssetKind kind : kKinds) {
        const std::vector<Entry>& entries = tree.walks[IndexOf(kind)];
        const auto audio = [kind](const std::string& path) { return DecodeAudio(path, kind); };
        switch (kind) {
            case AssetKind::kImage:
                DecodeKind(tree, entries, tree.textures, kind, DecodeImage);
                break;
            case AssetKind::kSound:
                DecodeKind(tree, entries, tree.sounds, kind, audio);
                break;
            case AssetKind::kMusic:
                DecodeKind(tree, entries, tree.music, kind, audio);
                break;
            case AssetKind::kFont:
                DecodeKind(tree, entries, tree.fonts, kind, DecodeFont);
                break;
            case AssetKind::kText:
                DecodeKind(tree, entries, tree.texts, kind, OpenText);
                CheckTextFiles(tree, entries);
                break;
            case AssetKind::kScene:
                break;  // read below, once every text is known
        }
    }
    // What the packages would refuse or leave out of the tree; names only Windows or packaging
    // cannot hold are warnings here, for the Linux game plays them.
    for (Finding& finding : PlanShipment(root, Severity::kWarning).findings) {
        tree.result.findings.push_back(std::move(finding));
    }
    CheckLoadingImage(tree, settings.at("BackgroundsDir"));
    ReadSceneFiles(tree);
    tree.names = {Suggestions(tree.textures), Suggestions(tree.music), Suggestions(tree.sounds),
                  Suggestions(tree.fonts),    Suggestions(tree.texts), Suggestions(tree.records)};
    for (const auto& [id, record] : tree.records) {
        if (record.readable) {
            CheckScene(tree, tree.result.scenes[id], record);
        } else if (record.repaired) {
            CheckScene(tree, *record.repaired, record);
        }
    }
    CheckFixedScenes(tree, settings.at("ScenesDir"));
    CheckReachable(tree);
    SortFindings(tree.result.findings);
    return std::move(tree.result);
}
