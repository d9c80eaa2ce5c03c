#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>
#include <fstream>
#include <map>
#include <new>
#include <sstream>

#include "assets/Files.hpp"
#include "assets/ImageHeaders.hpp"
#include "assets/SoundHeaders.hpp"
#include "tools/check/Tree.hpp"

namespace {

// Runs load with SFML's error stream caught, keeping the reason SFML gives for a failure. Running
// out of memory is a failure like any other.
Decoded LoadQuietly(const std::function<bool()>& load) {
    std::ostringstream caught;
    std::streambuf* const previous = sf::err().rdbuf(caught.rdbuf());
    Decoded decoded;
    try {
        decoded.ok = load();
    } catch (const std::bad_alloc&) {
        sf::err().rdbuf(previous);
        decoded.reason = "not enough memory";
        return decoded;
    }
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

// A file the game refuses from its header, by the game's own rule.
Decoded Refused(const std::string& reason) {
    Decoded decoded;
    decoded.reason = reason;
    decoded.refused = true;
    return decoded;
}

}  // namespace

// The media library is never handed a folder or a special file, as the game's loaders never do:
// its format probing would read a folder forever, and opening a FIFO blocks. Nor a file whose
// header the game refuses, which may cost gigabytes to decode.
Decoded DecodeImage(const std::string& path) {
    if (IsFolderOrSpecial(path)) {
        return {};
    }
    if (const std::string refusal = ImageFileRefusal(path, kCheckedTextureSize); !refusal.empty()) {
        return Refused(refusal);
    }
    sf::Image image;
    Decoded decoded = LoadQuietly([&] { return image.loadFromFile(path); });
    decoded.size = image.getSize();
    return decoded;
}

Decoded DecodeAudio(const std::string& path) {
    if (IsFolderOrSpecial(path)) {
        return {};
    }
    if (const std::string refusal = SoundFileRefusal(path); !refusal.empty()) {
        return Refused(refusal);
    }
    sf::InputSoundFile file;
    return LoadQuietly([&] { return file.openFromFile(path); });
}

Decoded DecodeFont(const std::string& path) {
    sf::Font font;
    return LoadQuietly([&] { return !IsFolderOrSpecial(path) && font.loadFromFile(path); });
}

Decoded OpenText(const std::string& path) {
    std::ifstream file;
    return {OpenTextFile(file, path), "", {}, false};
}

void DecodeKind(CheckedTree& tree, const std::vector<Entry>& entries, KnownMap& known,
                const std::string& kind, const Decoder& decode) {
    std::map<AssetId, std::vector<Known>> byId;
    for (const Entry& entry : entries) {
        const Decoded decoded = DecodeCached(tree.options.cache, entry.path, decode);
        if (!decoded.ok) {
            const std::string article = kind == "image" ? "an " : kind == "music" ? "" : "a ";
            const std::string what = decoded.refused ? "is refused before decoding"
                                                     : "does not decode as " + article + kind;
            tree.Add(entry.path, {}, Severity::kWarning, "bad-" + kind,
                     kind == "text"
                         ? "cannot be read: the text boxes that use it show nothing"
                         : what + (decoded.reason.empty() ? "" : " (" + decoded.reason + ")") +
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
                tree.Add(files[i].path, {}, Severity::kWarning, "duplicate-id",
                         "has the same identifier " + Quote(id) + " as " + files[winner].path +
                             ", which the game uses (" +
                             (i < winner ? "the later one in walk order" : "this one fails") + ")" +
                             LinkNote(tree.root, {files[i].path, files[winner].path}) +
                             "; rename one of them");
            }
        }
        if (kind != "text" || files[winner].decodes) {
            known[id] = files[winner];
        }
    }
}
