#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Writes bytes to path as a whole scene file, loads it with LoadScene and then works the scene
// the way the game's frames do (name resolution, the visible sprites in both hover states).
// SceneFileError is the loader's answer to a file that is not a scene: it is caught, and its
// message returned; "" means the bytes were a scene. Anything else that leaves, or a crash or
// sanitizer report on the way, is a fault of the loader.
std::string LoadSceneBytes(const std::string& path, const std::uint8_t* data, std::size_t size);
