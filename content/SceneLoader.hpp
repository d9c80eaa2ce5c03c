#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/AssetWalk.hpp"
#include "scenes/Scene.hpp"
#include "scenes/SceneReader.hpp"

// Reads every entry of root / folder into scenes[id], in walk order. An entry that cannot be
// opened (a sub-folder) leaves its scene as it was; the first file that is not a scene throws
// SceneFileError and stops the loading. "mdFile" texts come from texts, which may gain empty
// entries for names it lacks.
void LoadScenes(std::unordered_map<std::string, Scene>& scenes, const std::filesystem::path& root,
                const std::filesystem::path& folder,
                std::unordered_map<std::string, std::string>& texts);

// The reading part of LoadScenes, over entries of a walk in walk order. A file too large to read
// into memory throws std::runtime_error "<path>: not enough memory to read this scene file".
void LoadSceneEntries(std::unordered_map<std::string, Scene>& scenes,
                      const std::vector<AssetEntry>& entries,
                      std::unordered_map<std::string, std::string>& texts, LoadStop stop = nullptr);

// Reads one scene file into scene with ReadScene, appending to its lists. Returns false when the
// file cannot be opened (a folder or special file counts as one); throws SceneFileError when its
// content is not a scene (what was read before the fault stays in scene).
bool LoadScene(Scene& scene, const std::string& id, const std::string& filePath,
               std::unordered_map<std::string, std::string>& texts);
