#include <map>

#include "scenes/SceneKeys.hpp"
#include "tools/check/Tree.hpp"

using nlohmann::json;

namespace {

// The keys of one kind of object, as the game reads them (scenes/SceneKeys.hpp); it ignores every
// other key, so a misspelt one silently loses what it meant.
struct KnownKeys {
    std::map<std::string, bool> names;
    Suggestions suggestions;
};

void AddKinds(std::map<const SceneObject*, KnownKeys>& kinds, const SceneObject& object) {
    std::map<std::string, bool> names;
    for (const SceneKey& key : object) {
        names.emplace(key.name, true);
        if (key.members != nullptr) {
            AddKinds(kinds, *key.members);
        }
    }
    kinds.emplace(&object, KnownKeys{names, Suggestions(names)});
}

const KnownKeys& KeysOf(const SceneObject& object) {
    static const std::map<const SceneObject*, KnownKeys> kinds = [] {
        std::map<const SceneObject*, KnownKeys> all;
        AddKinds(all, SceneFileKeys::kObject);
        return all;
    }();
    return kinds.at(&object);
}

// Where the key that holds the value at valueAt begins: the quote before it. The scan goes back
// over blanks, the colon and the key's string; at anything else it keeps the value's place.
TextPosition KeyPosition(const std::string& text, TextPosition valueAt) {
    std::size_t offset = 0;
    for (int line = 1; line < valueAt.line && offset < text.size(); ++offset) {
        line += text[offset] == '\n';
    }
    offset += static_cast<std::size_t>(valueAt.column - 1);
    auto back = [&](std::size_t at) {
        while (at > 0 && (text[at - 1] == ' ' || text[at - 1] == '\t' || text[at - 1] == '\n' ||
                          text[at - 1] == '\r')) {
            --at;
        }
        return at;
    };
    std::size_t at = back(std::min(offset, text.size()));
    if (at == 0 || text[at - 1] != ':') {
        return valueAt;
    }
    at = back(at - 1);
    if (at < 2 || text[at - 1] != '"') {
        return valueAt;
    }
    std::size_t open = at - 1;
    do {
        open = text.rfind('"', open - 1);
    } while (open != std::string::npos && open > 0 && text[open - 1] == '\\');
    if (open == std::string::npos) {
        return valueAt;
    }
    const std::size_t lineStart = text.rfind('\n', open);
    int line = 1;
    for (std::size_t i = 0; i < open; ++i) {
        line += text[i] == '\n';
    }
    const std::size_t column = open - (lineStart == std::string::npos ? 0 : lineStart + 1) + 1;
    return {line, static_cast<int>(column)};
}

class KeyCheck {
public:
    KeyCheck(CheckedTree& tree, const SceneFile& file) : tree_(tree), file_(file) {}

    // The object's keys, then those of the objects within it, as the reader walks them: the
    // elements of an array in turn (or an object's members), an object member.
    void Object(const json& value, const std::string& pointer, const SceneObject& object) {
        if (!value.is_object()) {
            return;  // the reader says what is wrong with it
        }
        const KnownKeys& known = KeysOf(object);
        for (const auto& [key, member] : value.items()) {
            if (known.names.count(key)) {
                continue;
            }
            const std::string at = (json::json_pointer(pointer) / key).to_string();
            tree_.Add(file_.path, KeyPosition(file_.text, file_.PositionOf(at)), Severity::kWarning,
                      "unknown-key",
                      "unknown key " + Quote(key) + " in " + object.noun + ": the game ignores it" +
                          known.suggestions.For(key));
        }
        for (const SceneKey& key : object) {
            if (key.members == nullptr || !value.contains(key.name)) {
                continue;
            }
            const json& member = value.at(key.name);
            const json::json_pointer at = json::json_pointer(pointer) / key.name;
            if (key.type != JsonType::kArray) {
                Object(member, at.to_string(), *key.members);
                continue;
            }
            for (const auto& item : member.items()) {
                Object(item.value(), (at / item.key()).to_string(), *key.members);
            }
        }
    }

private:
    CheckedTree& tree_;
    const SceneFile& file_;
};

}  // namespace

void CheckSceneKeys(CheckedTree& tree, const SceneFile& file) {
    KeyCheck(tree, file).Object(file.document, "", SceneFileKeys::kObject);
}
