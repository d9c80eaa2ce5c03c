#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Reads bytes as the whole text of a scene file with ReadScene and then works the scene the way
// the game's frames do (name resolution, the visible sprites in both hover states).
// SceneFileError is the reader's answer to a file that is not a scene: it is caught, and its
// message returned; "" means the bytes were a scene. Anything else that leaves, or a crash or
// sanitizer report on the way, is a fault of the reader.
std::string ReadSceneBytes(const std::uint8_t* data, std::size_t size);
