#include <map>

#include "tools/check/Tree.hpp"

using nlohmann::json;

namespace {

// The keys the game reads in each kind of object of a scene file (scenes/SceneReader.cpp); it
// ignores every other key, so a misspelt one silently loses what it meant.
struct ObjectKind {
    const char* name;  // as a finding names it
    std::map<std::string, bool> keys;
    Suggestions suggestions;
};

ObjectKind Kind(const char* name, std::initializer_list<const char*> keys) {
    std::map<std::string, bool> known;
    for (const char* key : keys) {
        known.emplace(key, true);
    }
    ObjectKind kind{name, known, Suggestions(known)};
    return kind;
}

struct Kinds {
    ObjectKind scene =
        Kind("the scene", {"background", "music", "sprites", "buttons", "textboxes"});
    ObjectKind sprite = Kind("a sprite", {"id", "path", "position", "scale", "crop"});
    ObjectKind position = Kind("a position", {"x", "y"});
    ObjectKind crop = Kind("a crop", {"x1", "y1", "x2", "y2"});
    ObjectKind button = Kind("a button", {"spriteId", "targetScene", "onHover", "soundId"});
    ObjectKind textbox = Kind("a text box", {"spriteId", "fontId", "fontSize", "text", "mdFile"});
};

const Kinds& TheKinds() {
    static const Kinds kinds;
    return kinds;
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

    void Object(const json& value, const std::string& pointer, const ObjectKind& kind) {
        if (!value.is_object()) {
            return;  // the reader says what is wrong with it
        }
        for (const auto& [key, member] : value.items()) {
            if (kind.keys.count(key)) {
                continue;
            }
            const std::string at = (json::json_pointer(pointer) / key).to_string();
            tree_.Add(file_.path, KeyPosition(file_.text, file_.PositionOf(at)), Severity::kWarning,
                      "unknown-key",
                      "unknown key " + Quote(key) + " in " + kind.name + ": the game ignores it" +
                          kind.suggestions.For(key));
        }
    }

    // The elements of a list as the reader walks them: array items, or object members.
    void List(const json& scene, const char* key, const ObjectKind& kind,
              const ObjectKind* position = nullptr, const ObjectKind* crop = nullptr) {
        if (!scene.contains(key)) {
            return;
        }
        const json::json_pointer base("/" + std::string(key));
        for (const auto& item : scene.at(key).items()) {
            const std::string pointer = (base / item.key()).to_string();
            const json& element = item.value();
            Object(element, pointer, kind);
            if (element.is_object() && position != nullptr && element.contains("position")) {
                Object(element.at("position"), pointer + "/position", *position);
            }
            if (element.is_object() && crop != nullptr && element.contains("crop")) {
                Object(element.at("crop"), pointer + "/crop", *crop);
            }
        }
    }

private:
    CheckedTree& tree_;
    const SceneFile& file_;
};

}  // namespace

void CheckSceneKeys(CheckedTree& tree, const SceneFile& file) {
    if (!file.document.is_object()) {
        return;
    }
    const Kinds& kinds = TheKinds();
    KeyCheck check(tree, file);
    check.Object(file.document, "", kinds.scene);
    check.List(file.document, "sprites", kinds.sprite, &kinds.position, &kinds.crop);
    check.List(file.document, "buttons", kinds.button);
    check.List(file.document, "textboxes", kinds.textbox);
}
