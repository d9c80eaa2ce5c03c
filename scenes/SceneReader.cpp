#include "scenes/SceneReader.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "scenes/SceneKeys.hpp"
#include "scenes/Utf8.hpp"

using nlohmann::json;

namespace {

// A number that the JSON library would convert with wrapping or undefined behaviour.
class NumberRangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

struct Node;
[[noreturn]] void ThrowRange(const Node& node, const std::string& range);

// "~" and "/" inside a key are written "~0" and "~1" in a JSON pointer.
std::string EscapePointerToken(const std::string& key) {
    std::string out;
    for (char c : key) {
        out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    }
    return out;
}

// Where the reader is, and what it expects there: what a failure of the JSON library's next call
// would mean. Every step writes it before the call that may throw.
struct Cursor {
    std::string pointer;
    SceneFault fault = SceneFault::kWrongType;
    std::string wanted;
};

// A value of the scene document, its JSON pointer, and whether its key was in the file (a
// missing key reads as null, as the library's inserting subscript adds it).
struct Node {
    json& value;
    std::string pointer;
    Cursor& cursor;
    bool present = true;

    // The member key, through the library's inserting subscript: a missing key reads as null.
    Node operator[](const SceneKey& key) const {
        cursor = {pointer, SceneFault::kWrongType, "object"};
        const bool has = value.is_object() && value.contains(key.name);
        json& child = value[key.name];
        return {child, pointer + "/" + key.name, cursor, has};
    }

    bool Contains(const SceneKey& key) const { return value.contains(key.name); }

    // Before reading this value as a wanted type: a failure then is a missing key or a type.
    void Expect(const char* wanted) const {
        cursor = {pointer, present ? SceneFault::kWrongType : SceneFault::kMissingKey, wanted};
    }

    // Calls visit for each element: array items, object member values in key order, or a
    // scalar as one element; null visits nothing.
    template <typename Visit>
    void ForEach(Visit visit) const {
        for (auto& item : value.items()) {
            const std::string key = item.key();
            visit(Node{item.value(),
                       key.empty() ? pointer : pointer + "/" + EscapePointerToken(key), cursor});
        }
    }
};

// Numbers accept booleans as 0 and 1; any other non-number fails with the library's type error.
double ReadNumber(const Node& node) {
    node.Expect("number");
    if (node.value.is_boolean()) {
        return node.value.get<bool>() ? 1.0 : 0.0;
    }
    return node.value.get<double>();
}

float ReadFloat(const Node& node) {
    double number = ReadNumber(node);
    if (!(std::fabs(number) <= std::numeric_limits<float>::max())) {
        ThrowRange(node, "a 32-bit float");
    }
    return static_cast<float>(number);
}

std::int32_t ReadInt32(const Node& node) {
    node.Expect("number");
    const json& value = node.value;
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // Unsigned first: is_number_integer() holds for unsigned numbers too, and reading one past
    // INT64_MAX as int64 wraps (18446744073709551615 would pass as -1).
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(kMax)) {
            ThrowRange(node, "a 32-bit integer");
        }
        return static_cast<std::int32_t>(value.get<std::uint64_t>());
    }
    if (value.is_number_integer()) {
        auto n = value.get<std::int64_t>();
        if (n < kMin || n > kMax) {
            ThrowRange(node, "a 32-bit integer");
        }
        return static_cast<std::int32_t>(n);
    }
    double number = std::trunc(ReadNumber(node));
    if (!(number >= kMin && number <= kMax)) {
        ThrowRange(node, "a 32-bit integer");
    }
    return static_cast<std::int32_t>(number);
}

unsigned ReadFontSize(const Node& node) {
    // Exact for every integer; doubles only round integers far beyond the bound.
    double number = ReadNumber(node);
    // Truncated as a conversion to an integer truncates: -0.5 is 0, while -1 would wrap.
    number = std::trunc(number);
    if (!(number >= 0.0 && number <= kMaxFontSize)) {
        ThrowRange(node, "0 to " + std::to_string(kMaxFontSize));
    }
    return static_cast<unsigned>(number);
}

std::string ReadString(const Node& node) {
    node.Expect("string");
    return node.value.get<std::string>();
}

// The string of parent's key; an optional key that is absent gives its default, or "".
std::string ReadString(const Node& parent, const SceneKey& key) {
    if (!key.required && !parent.Contains(key)) {
        return key.hasDefault ? key.defaultString : "";
    }
    return ReadString(parent[key]);
}

unsigned ReadFontSize(const Node& parent, const SceneKey& key) {
    if (!key.required && !parent.Contains(key)) {
        return key.defaultNumber;
    }
    return ReadFontSize(parent[key]);
}

void ReadSceneJson(Scene& scene, const std::string& id, const Node& root,
                   std::unordered_map<std::string, std::string>& texts) {
    using File = SceneFileKeys;
    scene.id = id;
    scene.backgroundId = ReadString(root, File::kBackground);
    scene.musicId = ReadString(root, File::kMusic);

    root[File::kSprites].ForEach([&](const Node& element) {
        using Keys = SpriteKeys;
        std::string spriteId = ReadString(element, Keys::kId);
        std::string textureId = ReadString(element, Keys::kPath);
        const Node position = element[Keys::kPosition];
        float x = ReadFloat(position[PositionKeys::kX]);
        float y = ReadFloat(position[PositionKeys::kY]);
        float scale = ReadFloat(element[Keys::kScale]);
        if (element.Contains(Keys::kCrop)) {
            const Node crop = element[Keys::kCrop];
            std::int32_t x1 = ReadInt32(crop[CropKeys::kX1]);
            std::int32_t y1 = ReadInt32(crop[CropKeys::kY1]);
            std::int32_t x2 = ReadInt32(crop[CropKeys::kX2]);
            std::int32_t y2 = ReadInt32(crop[CropKeys::kY2]);
            scene.sprites.emplace_back(std::move(spriteId), std::move(textureId), Vec2f{x, y},
                                       scale, Vec2i{x1, y1}, Vec2i{x2, y2});
        } else {
            scene.sprites.emplace_back(std::move(spriteId), std::move(textureId), Vec2f{x, y},
                                       scale);
        }
    });

    root[File::kButtons].ForEach([&](const Node& element) {
        using Keys = ButtonKeys;
        std::string spriteId = ReadString(element, Keys::kSpriteId);
        std::string targetScene = ReadString(element, Keys::kTargetScene);
        std::string hoverSpriteId = ReadString(element, Keys::kOnHover);
        std::string soundId = ReadString(element, Keys::kSoundId);
        scene.buttons.emplace_back(std::move(spriteId), std::move(hoverSpriteId),
                                   std::move(targetScene), std::move(soundId));
    });

    root[File::kTextBoxes].ForEach([&](const Node& element) {
        using Keys = TextBoxKeys;
        std::string spriteId = ReadString(element, Keys::kSpriteId);
        std::string fontId = ReadString(element, Keys::kFontId);
        unsigned size = ReadFontSize(element, Keys::kFontSize);
        std::string textId;
        std::string content;
        if (element.Contains(Keys::kText)) {
            content = ReadString(element[Keys::kText]);
        } else {
            textId = ReadString(element[Keys::kMdFile]);
            content = texts[textId];
        }
        scene.textboxes.emplace_back(std::move(spriteId), std::move(fontId), DecodeUtf8(content),
                                     size);
        scene.textboxes.back().textId = std::move(textId);
    });
}

void ThrowRange(const Node& node, const std::string& range) {
    const std::string& pointer = node.pointer;
    const std::string key = pointer.substr(pointer.rfind('/') + 1);
    throw NumberRangeError("value " + node.value.dump() + " of \"" + key + "\" is out of range (" +
                           range + ")");
}

}  // namespace

namespace {

// Where the JSON library stopped, as its syntax error says it ("parse error at line 3, column
// 14: ..."): its own count, which an author's editor agrees with, unlike the byte offset it also
// keeps (that one moves back when the reader puts a character back).
void SyntaxPosition(const std::string& reason, int& line, int& column) {
    const std::string marker = "at line ";
    const std::size_t at = reason.find(marker);
    if (at == std::string::npos ||
        std::sscanf(reason.c_str() + at, "at line %d, column %d", &line, &column) != 2) {
        line = 0;
        column = 0;
    }
}

}  // namespace

SceneFileError::SceneFileError(std::string path, Detail detail)
    : std::runtime_error(path + ": " + (detail.pointer.empty() ? "" : detail.pointer + ": ") +
                         detail.reason),
      path_(std::move(path)),
      detail_(std::move(detail)) {}

std::string SceneFileError::Description() const {
    const std::string& reason = detail_.reason;
    if (reason.rfind("[json.exception.", 0) == 0) {
        const std::size_t end = reason.find("] ");
        if (end != std::string::npos) {
            return reason.substr(end + 2);
        }
    }
    return reason;
}

void ReadScene(Scene& scene, const std::string& id, const std::string& text,
               const std::string& path, std::unordered_map<std::string, std::string>& texts) {
    json document;
    try {
        // Stream extraction, not json::parse: it reads the first value and leaves the rest.
        std::istringstream in(text);
        in >> document;
    } catch (const json::exception& e) {
        SceneFileError::Detail detail{SceneFault::kSyntax, "", e.what(), "", 0, 0};
        SyntaxPosition(detail.reason, detail.line, detail.column);
        std::throw_with_nested(SceneFileError(path, std::move(detail)));
    }
    Cursor cursor;
    try {
        ReadSceneJson(scene, id, Node{document, "", cursor}, texts);
    } catch (const json::exception& e) {
        // The library only sees the null its subscript put in place of a missing key ("type
        // must be string, but is null"): the author needs to hear that the key is missing.
        const std::string reason = cursor.fault == SceneFault::kMissingKey
                                       ? "missing required key \"" +
                                             cursor.pointer.substr(cursor.pointer.rfind('/') + 1) +
                                             "\""
                                       : std::string(e.what());
        std::throw_with_nested(
            SceneFileError(path, {cursor.fault, cursor.pointer, reason, cursor.wanted, 0, 0}));
    } catch (const NumberRangeError& e) {
        std::throw_with_nested(
            SceneFileError(path, {SceneFault::kOutOfRange, cursor.pointer, e.what(), "", 0, 0}));
    }
}
