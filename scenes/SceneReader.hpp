#pragma once

#include <stdexcept>
#include <string>
#include <unordered_map>

#include "scenes/Scene.hpp"

// The largest "fontSize" a scene may ask for: beyond it a glyph, about an em tall, cannot fit
// the largest texture a graphics driver offers (16384 px on llvmpipe and most GPUs), which SFML
// renders it into. Sizes below it are slow but draw: SFML renders each new glyph on first use,
// at a cost that grows with the square of the size, measured here (llvmpipe) about 45 ms a glyph
// at 1024, 175 ms at 2048, 1 s at 4096; at 100,000 the process aborts.
constexpr unsigned kMaxFontSize = 16384;

// What is wrong with a scene file that does not read.
enum class SceneFault {
    kSyntax,      // not JSON; line() and column() say where the reader stopped
    kMissingKey,  // a required key is absent; pointer() names it
    kWrongType,   // a value of another JSON type than wanted() ("string", "number", "object")
    kOutOfRange,  // a number the game cannot hold
};

// A scene file that cannot be read as a scene. The message is "<path>: <pointer>: <reason>":
// the JSON pointer of the offending value ("/sprites/2/position/x"; left out for a syntax error,
// whose reason gives line and column), then the JSON library's own message, the key that is
// missing ("missing required key \"targetScene\""), or the value that does not fit. The original
// exception is kept nested (std::rethrow_if_nested).
class SceneFileError : public std::runtime_error {
public:
    struct Detail {
        SceneFault fault = SceneFault::kSyntax;
        std::string pointer;
        std::string reason;  // the message's last part, as the game prints it
        std::string wanted;  // kWrongType
        int line = 0;        // kSyntax: 1-based
        int column = 0;      // kSyntax: bytes since the line's start, as the reason counts them
    };

    SceneFileError(std::string path, Detail detail);

    SceneFault fault() const { return detail_.fault; }
    const std::string& path() const { return path_; }
    const std::string& pointer() const { return detail_.pointer; }
    const std::string& reason() const { return detail_.reason; }
    const std::string& wanted() const { return detail_.wanted; }
    int line() const { return detail_.line; }
    int column() const { return detail_.column; }
    // The reason without the JSON library's "[json.exception.<kind>.<n>] " prefix.
    std::string Description() const;

private:
    std::string path_;
    Detail detail_;
};

// Reads the text of one scene file into scene, appending to its lists and setting its id to id;
// path only names the file in errors. Only the first JSON value of text is read: whatever follows
// it is ignored. "mdFile" texts are copied from texts, which gains an empty entry for a name it
// lacks. Throws SceneFileError when the text is not a scene; what was read before the fault stays
// in scene.
void ReadScene(Scene& scene, const std::string& id, const std::string& text,
               const std::string& path, std::unordered_map<std::string, std::string>& texts);
