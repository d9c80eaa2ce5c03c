/*
 * Judges media bytes held in memory by wrapping them in a stream for the header readers, and turns
 * a refusal into a LoadFailure. Image bytes that pass the header test and look like a PNG then go
 * through a trial inflation, whose outcome PngFailure maps. An empty result means no objection was
 * found, not that decoding will succeed.
 */
#include "media/MediaBytes.hpp"

#include <new>
#include <sstream>

#include "media/ImageHeaders.hpp"
#include "media/PngDecoder.hpp"
#include "media/SoundHeaders.hpp"

namespace {

// As the game's image loader: the header first, then a PNG (any file with the signature) decoded
// within what its header allows.
std::optional<LoadFailure> ImageBytesRefusal(const std::string& bytes, unsigned maxTextureSize) {
    std::istringstream in(bytes);
    const ImageHeader header = ReadImageHeader(in);
    if (const std::string refusal = ImageRefusal(header, maxTextureSize); !refusal.empty()) {
        return FailureOf(LoadFailure::Kind::kRefused, refusal);
    }
    // A PNG whose header breaks off can have an empty format, so the signature alone also sends it
    // to CheckPng.
    if (header.format != "PNG" && !header.pngSignature) {
        return std::nullopt;
    }
    return PngFailure(CheckPng(bytes));
}

}  // namespace

std::optional<LoadFailure> PngFailure(const PngDecode& png) {
    switch (png.outcome) {
        case PngDecode::Outcome::kRefused:
            return FailureOf(LoadFailure::Kind::kRefused, png.reason);
        case PngDecode::Outcome::kNoMemory:
            return FailureOf(LoadFailure::Kind::kNoMemory, kNoMemoryDetail);
        // Leaving the file to SFML is no failure here: any error is then SFML's to report.
        case PngDecode::Outcome::kDecoded:
        case PngDecode::Outcome::kLeaveToSfml:
            break;
    }
    return std::nullopt;
}

std::optional<LoadFailure> MediaRefusal(AssetKind kind, const std::string& bytes,
                                        unsigned maxTextureSize, std::uint64_t memorySize) {
    try {
        if (kind == AssetKind::kImage) {
            return ImageBytesRefusal(bytes, maxTextureSize);
        }
        if (kind == AssetKind::kSound || kind == AssetKind::kMusic) {
            std::istringstream in(bytes);
            const std::string refusal = SoundRefusal(ReadSoundHeader(in), kind, memorySize);
            if (!refusal.empty()) {
                return FailureOf(LoadFailure::Kind::kRefused, refusal);
            }
        }
    } catch (const std::bad_alloc&) {
        // The stream copies the bytes, and Decode gathers its chunk list outside its own try
        // block, so bad_alloc can still arrive here.
        return FailureOf(LoadFailure::Kind::kNoMemory, kNoMemoryDetail);
    }
    return std::nullopt;
}
