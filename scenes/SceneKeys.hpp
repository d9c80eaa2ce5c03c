#pragma once

#include <cstddef>

#include "scenes/FixedNames.hpp"

// The keys of a scene file, for each kind of object in it: what the reader reads
// (SceneReader.cpp), what the checker knows (any other key is an "unknown-key" warning), and what
// the key tables of docs/authoring.md list (tests/scenes/SceneKeys.test.cpp holds the reader and
// the docs to this table).

// A value's JSON type as the reader wants it. A number may also be a boolean (0 or 1); an array's
// elements may also be an object's members, read in key order.
enum class JsonType { kString, kNumber, kObject, kArray };

// As the reader's type errors and the docs name the type.
constexpr const char* JsonTypeName(JsonType type) {
    switch (type) {
        case JsonType::kString:
            return "string";
        case JsonType::kNumber:
            return "number";
        case JsonType::kObject:
            return "object";
        case JsonType::kArray:
            return "array";
    }
    return "";
}

struct SceneObject;

struct SceneKey {
    const char* name;
    JsonType type;
    // Absent, the scene does not read ("missing required key").
    bool required;
    // A required key that another stands in for: with that one present, this one is not read
    // ("mdFile" beside "text"). Null for none.
    const char* unless;
    // What an absent optional key stands for, for a key with a value of its own then (fontId,
    // fontSize); without one, absent means none (no crop, no hover sprite).
    bool hasDefault;
    const char* defaultString;  // kString
    unsigned defaultNumber;     // kNumber
    // kObject: its keys; kArray: each element's. Null for the other types.
    const SceneObject* members;
};

// One kind of object: the scene file itself, a sprite, a sprite's position...
struct SceneObject {
    const char* noun;  // as the checker's findings and the docs' captions name it: "a sprite"
    const SceneKey* keys;
    std::size_t count;

    constexpr const SceneKey* begin() const { return keys; }
    constexpr const SceneKey* end() const { return keys + count; }
};

constexpr SceneKey Required(const char* name, JsonType type, const SceneObject* members = nullptr) {
    return {name, type, true, nullptr, false, nullptr, 0, members};
}
constexpr SceneKey RequiredUnless(const char* name, JsonType type, const char* other) {
    return {name, type, true, other, false, nullptr, 0, nullptr};
}
constexpr SceneKey Optional(const char* name, JsonType type, const SceneObject* members = nullptr) {
    return {name, type, false, nullptr, false, nullptr, 0, members};
}
constexpr SceneKey OptionalString(const char* name, const char* byDefault) {
    return {name, JsonType::kString, false, nullptr, true, byDefault, 0, nullptr};
}
constexpr SceneKey OptionalNumber(const char* name, unsigned byDefault) {
    return {name, JsonType::kNumber, false, nullptr, true, nullptr, byDefault, nullptr};
}

template <std::size_t N>
constexpr SceneObject Object(const char* noun, const SceneKey (&keys)[N]) {
    return {noun, keys, N};
}

// The kinds, each a struct of its keys (for the reader) and kObject, all of them in the order
// the reader reads them.

// A sprite's place: window pixels of its top-left corner.
struct PositionKeys {
    static constexpr SceneKey kX = Required("x", JsonType::kNumber);
    static constexpr SceneKey kY = Required("y", JsonType::kNumber);
    static constexpr SceneKey kAll[] = {kX, kY};
    static constexpr SceneObject kObject = Object("a position", kAll);
};

// The part of a sprite's image shown: left, top, width, height.
struct CropKeys {
    static constexpr SceneKey kX1 = Required("x1", JsonType::kNumber);
    static constexpr SceneKey kY1 = Required("y1", JsonType::kNumber);
    static constexpr SceneKey kX2 = Required("x2", JsonType::kNumber);
    static constexpr SceneKey kY2 = Required("y2", JsonType::kNumber);
    static constexpr SceneKey kAll[] = {kX1, kY1, kX2, kY2};
    static constexpr SceneObject kObject = Object("a crop", kAll);
};

struct SpriteKeys {
    static constexpr SceneKey kId = Required("id", JsonType::kString);
    static constexpr SceneKey kPath = Required("path", JsonType::kString);
    static constexpr SceneKey kPosition =
        Required("position", JsonType::kObject, &PositionKeys::kObject);
    static constexpr SceneKey kScale = Required("scale", JsonType::kNumber);
    static constexpr SceneKey kCrop = Optional("crop", JsonType::kObject, &CropKeys::kObject);
    static constexpr SceneKey kAll[] = {kId, kPath, kPosition, kScale, kCrop};
    static constexpr SceneObject kObject = Object("a sprite", kAll);
};

struct ButtonKeys {
    static constexpr SceneKey kSpriteId = Required("spriteId", JsonType::kString);
    static constexpr SceneKey kTargetScene = Required("targetScene", JsonType::kString);
    static constexpr SceneKey kOnHover = Optional("onHover", JsonType::kString);
    static constexpr SceneKey kSoundId = Optional("soundId", JsonType::kString);
    static constexpr SceneKey kAll[] = {kSpriteId, kTargetScene, kOnHover, kSoundId};
    static constexpr SceneObject kObject = Object("a button", kAll);
};

struct TextBoxKeys {
    static constexpr SceneKey kSpriteId = Required("spriteId", JsonType::kString);
    static constexpr SceneKey kFontId = OptionalString("fontId", kDefaultFont);
    static constexpr SceneKey kFontSize = OptionalNumber("fontSize", kDefaultFontSize);
    static constexpr SceneKey kText = Optional("text", JsonType::kString);
    static constexpr SceneKey kMdFile = RequiredUnless("mdFile", JsonType::kString, "text");
    static constexpr SceneKey kAll[] = {kSpriteId, kFontId, kFontSize, kText, kMdFile};
    static constexpr SceneObject kObject = Object("a text box", kAll);
};

// The scene file's top level.
struct SceneFileKeys {
    static constexpr SceneKey kBackground = Required("background", JsonType::kString);
    static constexpr SceneKey kMusic = Required("music", JsonType::kString);
    static constexpr SceneKey kSprites =
        Optional("sprites", JsonType::kArray, &SpriteKeys::kObject);
    static constexpr SceneKey kButtons =
        Optional("buttons", JsonType::kArray, &ButtonKeys::kObject);
    static constexpr SceneKey kTextBoxes =
        Optional("textboxes", JsonType::kArray, &TextBoxKeys::kObject);
    static constexpr SceneKey kAll[] = {kBackground, kMusic, kSprites, kButtons, kTextBoxes};
    static constexpr SceneObject kObject = Object("the scene", kAll);
};
