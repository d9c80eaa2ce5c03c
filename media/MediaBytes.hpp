#pragma once

// The game's refusals judged on a media file's bytes in memory, for a shell whose own decoder
// (a browser's) is handed the bytes afterwards: the same header judgements and PNG inflation
// bounds as the game's loaders apply to a file before SFML decodes it (assets/MediaFiles.hpp).

#include <cstdint>
#include <optional>
#include <string>

#include "content/AssetKinds.hpp"
#include "media/MediaFailure.hpp"
#include "media/PngDecoder.hpp"

// Why the bytes of an image (kind kImage), a sound (kSound) or a track (kMusic) file must not be
// decoded: an image larger than maxTextureSize on a side, a header claiming more than the bytes
// can hold, a PNG whose data inflates far past its pixels, a sound OpenAL cannot play, a track
// whose second of samples is more than memorySize. Nothing when the game would hand the file to
// its decoder (which may still fail on it, in its own words), and for the other kinds.
std::optional<LoadFailure> MediaRefusal(AssetKind kind, const std::string& bytes,
                                        unsigned maxTextureSize, std::uint64_t memorySize);

// What the game's decoding (or check) of a PNG says of its file: refused, or out of memory;
// nothing when it decoded, or when the file is SFML's to decode.
std::optional<LoadFailure> PngFailure(const PngDecode& png);
