#include "scenes/SceneLoader.hpp"

#include <cmath>
#include <cstdint>
#include <exception>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "assets/AssetWalk.hpp"
#include "assets/Files.hpp"
#include "scenes/Utf8.hpp"

using nlohmann::json;

namespace {

// A number that the JSON library would convert with wrapping or undefined behaviour.
class NumberRangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// Numbers accept booleans as 0 and 1; any other non-number fails with the library's type error.
double ReadNumber(const json& value) {
    if (value.is_boolean()) {
        return value.get<bool>() ? 1.0 : 0.0;
    }
    return value.get<double>();
}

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

// A value of the scene document and its JSON pointer. Every step records the pointer of what
// it is about to read in `where`, so that a failure can say which value it was.
struct Node {
    json& value;
    std::string pointer;
    std::string& where;

    // The member key, through the library's inserting subscript: a missing key reads as null.
    Node operator[](const char* key) const {
        where = pointer;
        json& child = value[key];
        where = pointer + "/" + key;
        return {child, where, where};
    }

    bool Contains(const char* key) const { return value.contains(key); }

    // Calls visit for each element: array items, object member values in key order, or a
    // scalar as one element; null visits nothing.
    template <typename Visit>
    void ForEach(Visit visit) const {
        const std::string base = pointer;
        for (auto& item : value.items()) {
            const std::string key = item.key();
            where = key.empty() ? base : base + "/" + EscapePointerToken(key);
            visit(Node{item.value(), where, where});
        }
    }
};

float ReadFloat(const Node& node) {
    const json& value = node.value;
    double number = ReadNumber(value);
    if (!(std::fabs(number) <= std::numeric_limits<float>::max())) {
        ThrowRange(node, "a 32-bit float");
    }
    return static_cast<float>(number);
}

std::int32_t ReadInt32(const Node& node) {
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
    double number = std::trunc(ReadNumber(value));
    if (!(number >= kMin && number <= kMax)) {
        ThrowRange(node, "a 32-bit integer");
    }
    return static_cast<std::int32_t>(number);
}

unsigned ReadFontSize(const Node& node) {
    // Exact for every integer; doubles only round integers far beyond the bound.
    double number = ReadNumber(node.value);
    // Negative sizes fail even when truncation would give 0: -0.5 is a mistake, not a size.
    if (!(number >= 0.0 && std::trunc(number) <= kMaxFontSize)) {
        ThrowRange(node, "0 to " + std::to_string(kMaxFontSize));
    }
    return static_cast<unsigned>(number);
}

std::string ReadString(const Node& node) {
    return node.value.get<std::string>();
}

void ReadSceneJson(Scene& scene, const std::string& id, const Node& root,
                   std::unordered_map<std::string, std::string>& texts) {
    scene.id = id;
    scene.backgroundId = ReadString(root["background"]);
    scene.musicId = ReadString(root["music"]);

    root["sprites"].ForEach([&](const Node& element) {
        std::string spriteId = ReadString(element["id"]);
        std::string textureId = ReadString(element["path"]);
        const Node position = element["position"];
        float x = ReadFloat(position["x"]);
        float y = ReadFloat(position["y"]);
        float scale = ReadFloat(element["scale"]);
        if (element.Contains("crop")) {
            const Node crop = element["crop"];
            std::int32_t x1 = ReadInt32(crop["x1"]);
            std::int32_t y1 = ReadInt32(crop["y1"]);
            std::int32_t x2 = ReadInt32(crop["x2"]);
            std::int32_t y2 = ReadInt32(crop["y2"]);
            scene.sprites.emplace_back(std::move(spriteId), std::move(textureId),
                                       sf::Vector2f(x, y), scale, sf::Vector2i(x1, y1),
                                       sf::Vector2i(x2, y2));
        } else {
            scene.sprites.emplace_back(std::move(spriteId), std::move(textureId),
                                       sf::Vector2f(x, y), scale);
        }
    });

    root["buttons"].ForEach([&](const Node& element) {
        std::string spriteId = ReadString(element["spriteId"]);
        std::string targetScene = ReadString(element["targetScene"]);
        std::string hoverSpriteId;
        std::string soundId;
        if (element.Contains("onHover")) {
            hoverSpriteId = ReadString(element["onHover"]);
        }
        if (element.Contains("soundId")) {
            soundId = ReadString(element["soundId"]);
        }
        scene.buttons.emplace_back(std::move(spriteId), std::move(hoverSpriteId),
                                   std::move(targetScene), std::move(soundId));
    });

    root["textboxes"].ForEach([&](const Node& element) {
        std::string spriteId = ReadString(element["spriteId"]);
        std::string fontId = "Fonts/Roboto-Regular";
        if (element.Contains("fontId")) {
            fontId = ReadString(element["fontId"]);
        }
        unsigned size = 30;
        if (element.Contains("fontSize")) {
            size = ReadFontSize(element["fontSize"]);
        }
        std::string content = element.Contains("text") ? ReadString(element["text"])
                                                       : texts[ReadString(element["mdFile"])];
        sf::Text text;
        text.setCharacterSize(size);
        text.setString(DecodeUtf8(content));
        scene.textboxes.emplace_back(std::move(spriteId), std::move(fontId), std::move(text));
    });
}

void ThrowRange(const Node& node, const std::string& range) {
    const std::string& pointer = node.pointer;
    const std::string key = pointer.substr(pointer.rfind('/') + 1);
    throw NumberRangeError("value " + node.value.dump() + " of \"" + key + "\" is out of range (" +
                           range + ")");
}

}  // namespace

SceneFileError::SceneFileError(std::string path, std::string pointer, const std::string& reason)
    : std::runtime_error(path + ": " + (pointer.empty() ? "" : pointer + ": ") + reason),
      path_(std::move(path)),
      pointer_(std::move(pointer)) {}

bool LoadScene(Scene& scene, const std::string& id, const std::string& filePath,
               std::unordered_map<std::string, std::string>& texts) {
    std::ifstream file;
    if (!OpenTextFile(file, filePath)) {
        return false;
    }
    json document;
    try {
        file >> document;
    } catch (const json::exception& e) {
        std::throw_with_nested(SceneFileError(filePath, "", e.what()));
    }
    file.close();
    std::string where;
    try {
        ReadSceneJson(scene, id, Node{document, "", where}, texts);
    } catch (const json::exception& e) {
        std::throw_with_nested(SceneFileError(filePath, where, e.what()));
    } catch (const NumberRangeError& e) {
        std::throw_with_nested(SceneFileError(filePath, where, e.what()));
    }
    return true;
}

void LoadScenes(std::unordered_map<std::string, Scene>& scenes, const std::filesystem::path& root,
                const std::filesystem::path& folder,
                std::unordered_map<std::string, std::string>& texts) {
    WalkAssetFolder(root, folder, [&](const AssetId& id, const std::string& filePath) {
        LoadScene(scenes[id], id, filePath, texts);
    });
}
