#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "scenes/Scene.hpp"

// The largest "fontSize" a scene may ask for. SFML renders each new glyph into a texture on first
// use, at a cost that grows with the square of the size: measured here (llvmpipe) about 45 ms
// a glyph at 1024, 175 ms at 2048, 1 s at 4096, and at 100,000 the process aborts. A glyph of
// 1024 px is already taller than the 720-px window, so nothing larger could be seen whole.
constexpr unsigned kMaxFontSize = 1024;

// A scene file that cannot be read as a scene. The message is "<path>: <pointer>: <reason>":
// the JSON pointer of the offending value ("/sprites/2/position/x"; left out for a syntax error,
// whose reason gives line and column), then the JSON library's own message or the value that
// does not fit. The original exception is kept nested (std::rethrow_if_nested).
class SceneFileError : public std::runtime_error {
public:
    SceneFileError(std::string path, std::string pointer, const std::string& reason);
    const std::string& path() const { return path_; }
    const std::string& pointer() const { return pointer_; }

private:
    std::string path_;
    std::string pointer_;
};

// Reads every entry of root / folder into scenes[id], in walk order. An entry that cannot be
// opened (a sub-folder) leaves its scene as it was; the first file that is not a scene throws
// SceneFileError and stops the loading. "mdFile" texts come from texts, which may gain empty
// entries for names it lacks.
void LoadScenes(std::unordered_map<std::string, Scene>& scenes, const std::filesystem::path& root,
                const std::filesystem::path& folder,
                std::unordered_map<std::string, std::string>& texts);

// Reads one scene file into scene, appending to its lists. Returns false when the file cannot be
// opened; throws SceneFileError when its content is not a scene (what was read before the fault
// stays in scene).
bool LoadScene(Scene& scene, const std::string& id, const std::string& filePath,
               std::unordered_map<std::string, std::string>& texts);
