#pragma once

// The loaders' halves of DecodeImageFile (MediaFiles.hpp): what any thread may do, and what is
// left to SFML's decoder, which keeps its last reason in one global.

#include <cstdint>
#include <functional>
#include <string>

#include "assets/MediaFiles.hpp"

enum class ImageStep {
    kDone,       // decoded, or failed: image.failure says which
    kNeedsSfml,  // a format SFML's decoder reads, or a PNG it fails on as cheaply as here
};

// Judges the header of the image file at path against maxTextureSize and decodes a PNG, into
// image. admit(bytes) is told what the decoded pixels will take before they are made. Writes
// nothing and touches no global state: safe on any thread.
ImageStep DecodeImageAlone(DecodedImage& image, const std::string& path, unsigned maxTextureSize,
                           const std::function<void(std::uint64_t)>& admit);
