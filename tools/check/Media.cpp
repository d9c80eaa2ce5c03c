#include <fstream>
#include <map>

#include "assets/MediaFiles.hpp"
#include "content/Files.hpp"
#include "tools/check/Tree.hpp"

namespace {

// The decoding of path, from the cache while the file is the one decoded before.
Decoded DecodeCached(CheckCache* cache, const std::string& path, const Decoder& decode) {
    if (cache == nullptr) {
        return decode(path);
    }
    const FileStamp stamp = StampOf(path);
    const auto known = cache->decoded.find(path);
    if (known != cache->decoded.end() && known->second.stamp == stamp) {
        const CheckCache::Decoding& was = known->second;
        Decoded decoded;
        decoded.ok = was.ok;
        decoded.reason = was.reason;
        decoded.size = was.size;
        decoded.refused = was.refused;
        return decoded;
    }
    Decoded decoded = decode(path);
    cache->decoded[path] = {stamp, decoded.ok, decoded.reason, decoded.size, decoded.refused};
    return decoded;
}

// What the game's reading of a file gave, as the checker reports it.
Decoded Outcome(const std::optional<LoadFailure>& failure) {
    Decoded decoded;
    decoded.ok = !failure;
    if (failure) {
        decoded.reason = failure->detail;
        decoded.refused = failure->kind == LoadFailure::Kind::kRefused;
    }
    return decoded;
}

}  // namespace

// The game's own checks: a folder or special file is never handed to the media library, nor a
// file the game refuses from its header, which may cost gigabytes to decode. Images are judged
// against the largest texture every current driver holds: the checker has no window, and judges
// every tree alike; an image beyond it shows nothing on this machine's driver, and on most others.
Decoded DecodeImage(const std::string& path) {
    const DecodedImage image = DecodeImageFile(path, kCommonTextureSize);
    Decoded decoded = Outcome(image.failure);
    decoded.size = image.size;
    return decoded;
}

Decoded DecodeAudio(const std::string& path, AssetKind kind) {
    return Outcome(CheckSoundFile(path, kind));
}

Decoded DecodeFont(const std::string& path) {
    return Outcome(CheckFontFile(path));
}

Decoded OpenText(const std::string& path) {
    std::ifstream file;
    return {OpenTextFile(file, path), "", {}, false};
}

void DecodeKind(CheckedTree& tree, const std::vector<Entry>& entries, KnownMap& known,
                AssetKind assetKind, const Decoder& decode) {
    const KindRules rules = RulesOf(assetKind);
    const std::string kind = rules.checkedAs;
    std::map<AssetId, std::vector<Known>> byId;
    for (const Entry& entry : entries) {
        const Decoded decoded = DecodeCached(tree.options.cache, entry.path, decode);
        if (!decoded.ok) {
            const std::string article = kind == "image" ? "an " : kind == "music" ? "" : "a ";
            const std::string what = decoded.refused ? "is refused before decoding"
                                                     : "does not decode as " + article + kind;
            tree.Add(entry.path, {}, Severity::kWarning, "bad-" + kind,
                     assetKind == AssetKind::kText
                         ? "cannot be read: the text boxes that use it show nothing"
                         : what + (decoded.reason.empty() ? "" : " (" + decoded.reason + ")") +
                               ": the game shows or plays nothing for " + Quote(entry.id));
        }
        byId[entry.id].push_back({entry.path, decoded.ok, decoded.size});
    }
    const bool keepsLastGood =
        rules.failed == FailedEntry::kKeepsEarlier || rules.failed == FailedEntry::kAddsNothing;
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
                tree.Add(files[i].path, {}, Severity::kError, "duplicate-id",
                         "has the same identifier " + Quote(id) + " as " + files[winner].path +
                             ", which the game uses (" +
                             (i < winner ? "the later one in walk order" : "this one fails") +
                             "); " + kTwoFilesRefused +
                             LinkNote(tree.root, {files[i].path, files[winner].path}) +
                             "; rename one of them");
            }
        }
        if (rules.failed != FailedEntry::kAddsNothing || files[winner].decodes) {
            known[id] = files[winner];
        }
    }
}
