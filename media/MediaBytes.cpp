#include "media/MediaBytes.hpp"

#include <new>
#include <sstream>

#include "media/ImageHeaders.hpp"
#include "media/PngDecoder.hpp"
#include "media/SoundHeaders.hpp"

namespace {

LoadFailure Failure(LoadFailure::Kind kind, std::string detail) {
    LoadFailure failure;
    failure.kind = kind;
    failure.detail = std::move(detail);
    return failure;
}

// As the game's image loader: the header first, then a PNG (any file with the signature) decoded
// within what its header allows.
std::optional<LoadFailure> ImageBytesRefusal(const std::string& bytes, unsigned maxTextureSize) {
    std::istringstream in(bytes);
    const ImageHeader header = ReadImageHeader(in);
    if (const std::string refusal = ImageRefusal(header, maxTextureSize); !refusal.empty()) {
        return Failure(LoadFailure::Kind::kRefused, refusal);
    }
    if (header.format != "PNG" && !header.pngSignature) {
        return std::nullopt;
    }
    const PngDecode png = CheckPng(bytes);
    switch (png.outcome) {
        case PngDecode::Outcome::kRefused:
            return Failure(LoadFailure::Kind::kRefused, png.reason);
        case PngDecode::Outcome::kNoMemory:
            return Failure(LoadFailure::Kind::kNoMemory, kNoMemoryDetail);
        case PngDecode::Outcome::kDecoded:
        case PngDecode::Outcome::kLeaveToSfml:
            break;
    }
    return std::nullopt;
}

}  // namespace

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
                return Failure(LoadFailure::Kind::kRefused, refusal);
            }
        }
    } catch (const std::bad_alloc&) {
        return Failure(LoadFailure::Kind::kNoMemory, kNoMemoryDetail);
    }
    return std::nullopt;
}
