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

[[noreturn]] void ThrowRange(const char* key, const json& value, const std::string& range) {
    throw NumberRangeError("value " + value.dump() + " of \"" + key + "\" is out of range (" +
                           range + ")");
}

float ReadFloat(json& object, const char* key) {
    json& value = object[key];
    double number = ReadNumber(value);
    if (!(std::fabs(number) <= std::numeric_limits<float>::max())) {
        ThrowRange(key, value, "a 32-bit float");
    }
    return static_cast<float>(number);
}

std::int32_t ReadInt32(json& object, const char* key) {
    json& value = object[key];
    if (value.is_number_integer()) {
        auto n = value.get<std::int64_t>();
        if (n < std::numeric_limits<std::int32_t>::min() ||
            n > std::numeric_limits<std::int32_t>::max()) {
            ThrowRange(key, value, "a 32-bit integer");
        }
        return static_cast<std::int32_t>(n);
    }
    if (value.is_number_unsigned()) {
        auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            ThrowRange(key, value, "a 32-bit integer");
        }
        return static_cast<std::int32_t>(n);
    }
    double number = std::trunc(ReadNumber(value));
    if (!(number >= std::numeric_limits<std::int32_t>::min() &&
          number <= std::numeric_limits<std::int32_t>::max())) {
        ThrowRange(key, value, "a 32-bit integer");
    }
    return static_cast<std::int32_t>(number);
}

unsigned ReadFontSize(json& object, const char* key) {
    json& value = object[key];
    // Exact for every integer; doubles only round integers far beyond the bound.
    double number = ReadNumber(value);
    // Negative sizes fail even when truncation would give 0: -0.5 is a mistake, not a size.
    if (!(number >= 0.0 && std::trunc(number) <= kMaxFontSize)) {
        ThrowRange(key, value, "0 to " + std::to_string(kMaxFontSize));
    }
    return static_cast<unsigned>(number);
}

std::string ReadString(json& object, const char* key) {
    return object[key].get<std::string>();
}

void ReadSceneJson(Scene& scene, const std::string& id, json& root,
                   std::unordered_map<std::string, std::string>& texts) {
    scene.id = id;
    scene.backgroundId = ReadString(root, "background");
    scene.musicId = ReadString(root, "music");

    for (json& element : root["sprites"]) {
        std::string spriteId = ReadString(element, "id");
        std::string textureId = ReadString(element, "path");
        json& position = element["position"];
        float x = ReadFloat(position, "x");
        float y = ReadFloat(position, "y");
        float scale = ReadFloat(element, "scale");
        if (element.contains("crop")) {
            json& crop = element["crop"];
            std::int32_t x1 = ReadInt32(crop, "x1");
            std::int32_t y1 = ReadInt32(crop, "y1");
            std::int32_t x2 = ReadInt32(crop, "x2");
            std::int32_t y2 = ReadInt32(crop, "y2");
            scene.sprites.emplace_back(std::move(spriteId), std::move(textureId),
                                       sf::Vector2f(x, y), scale, sf::Vector2i(x1, y1),
                                       sf::Vector2i(x2, y2));
        } else {
            scene.sprites.emplace_back(std::move(spriteId), std::move(textureId),
                                       sf::Vector2f(x, y), scale);
        }
    }

    for (json& element : root["buttons"]) {
        std::string spriteId = ReadString(element, "spriteId");
        std::string targetScene = ReadString(element, "targetScene");
        std::string hoverSpriteId;
        std::string soundId;
        if (element.contains("onHover")) {
            hoverSpriteId = ReadString(element, "onHover");
        }
        if (element.contains("soundId")) {
            soundId = ReadString(element, "soundId");
        }
        scene.buttons.emplace_back(std::move(spriteId), std::move(hoverSpriteId),
                                   std::move(targetScene), std::move(soundId));
    }

    for (json& element : root["textboxes"]) {
        std::string spriteId = ReadString(element, "spriteId");
        std::string fontId = "Fonts/Roboto-Regular";
        if (element.contains("fontId")) {
            fontId = ReadString(element, "fontId");
        }
        unsigned size = 30;
        if (element.contains("fontSize")) {
            size = ReadFontSize(element, "fontSize");
        }
        std::string content = element.contains("text") ? ReadString(element, "text")
                                                       : texts[ReadString(element, "mdFile")];
        sf::Text text;
        text.setCharacterSize(size);
        text.setString(DecodeUtf8(content));
        scene.textboxes.emplace_back(std::move(spriteId), std::move(fontId), std::move(text));
    }
}

}  // namespace

SceneFileError::SceneFileError(std::string path, const std::string& reason)
    : std::runtime_error(path + ": " + reason), path_(std::move(path)) {}

bool LoadScene(Scene& scene, const std::string& id, const std::string& filePath,
               std::unordered_map<std::string, std::string>& texts) {
    std::ifstream file;
    if (!OpenTextFile(file, filePath)) {
        return false;
    }
    try {
        json root;
        file >> root;
        file.close();
        ReadSceneJson(scene, id, root, texts);
    } catch (const json::exception& e) {
        std::throw_with_nested(SceneFileError(filePath, e.what()));
    } catch (const NumberRangeError& e) {
        std::throw_with_nested(SceneFileError(filePath, e.what()));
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
