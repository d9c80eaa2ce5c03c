#include "assets/MediaFiles.hpp"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Err.hpp>
#include <algorithm>
#include <fstream>
#include <new>

#include "assets/internal/ErrorCapture.hpp"
#include "assets/internal/ImageDecode.hpp"
#include "content/Files.hpp"
#include "media/HeaderBytes.hpp"
#include "media/ImageHeaders.hpp"
#include "media/MediaBytes.hpp"
#include "media/PngDecoder.hpp"
#include "media/SoundHeaders.hpp"

namespace {

// A failure SFML reported in its own words: its first line is `... Reason: why` for images,
// `... (why)` for sounds and fonts.
LoadFailure SaidBySfml(const std::string& said) {
    LoadFailure failure =
        FailureOf(LoadFailure::Kind::kUnreadable, said.substr(0, said.find('\n')));
    std::string& why = failure.detail;
    if (const std::size_t at = why.find("Reason: "); at != std::string::npos) {
        why = why.substr(at + 8);
    } else if (const std::size_t open = why.rfind('('); open != std::string::npos) {
        why = why.substr(open + 1, why.rfind(')') - open - 1);
    }
    failure.said = said;
    return failure;
}

// Runs load with SFML's error stream caught: nothing on success, what SFML said otherwise.
// Running out of memory is a failure like any other.
template <typename Load>
std::optional<LoadFailure> Quietly(const Load& load) {
    std::string said;
    bool loaded = false;
    {
        const ErrorCapture capture;
        ErrorCapture::CaptureInto(&said);
        try {
            loaded = load();
        } catch (const std::bad_alloc&) {
            ErrorCapture::CaptureInto(nullptr);
            return FailureOf(LoadFailure::Kind::kNoMemory, kNoMemoryDetail);
        }
        ErrorCapture::CaptureInto(nullptr);
    }
    if (loaded) {
        return std::nullopt;
    }
    return SaidBySfml(said);
}

}  // namespace

// The first time SFML answers, it takes its size lock, then its context lock; making a texture
// takes them the other way round, asking the same question inside. So a texture is made first,
// and the locks are only ever taken in the order SFML itself takes them.
unsigned LargestTextureSize() {
    sf::Texture first;
    first.create(1, 1);
    return sf::Texture::getMaximumSize();
}

ImageStep DecodeImageAlone(DecodedImage& image, const std::string& path, unsigned maxTextureSize,
                           const std::function<void(std::uint64_t)>& admit) {
    // What cannot become a texture fails at once, before the decoder allocates what the header
    // claims.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return ImageStep::kNeedsSfml;  // it fails there, and says why
    }
    const ImageHeader header = ReadImageHeader(file);
    if (const std::string refusal = ImageRefusal(header, maxTextureSize); !refusal.empty()) {
        image.failure = FailureOf(LoadFailure::Kind::kRefused, refusal);
        return ImageStep::kDone;
    }
    // What decoding holds: the pixels, and for HDR the decoder's floats (16 bytes a pixel) on
    // the way to them, so that workers do not decode two large ones at once.
    const std::uint64_t bytesPerPixel = header.format == "HDR" ? 20 : 4;
    admit(SaturatingMul(SaturatingMul(header.width, header.height), bytesPerPixel));
    // Any file with the signature: a PNG whose header is not read here is still the game's to
    // decode, for SFML's decoder would inflate all of its data first.
    if (header.format != "PNG" && !header.pngSignature) {
        return ImageStep::kNeedsSfml;
    }
    std::string bytes(static_cast<std::size_t>(header.fileSize), '\0');
    file.clear();
    file.seekg(0);
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    PngDecode png = DecodePng(bytes);
    if (png.outcome == PngDecode::Outcome::kDecoded) {
        image.size = {png.width, png.height};
        image.pixels = std::move(png.pixels);
        return ImageStep::kDone;
    }
    if (std::optional<LoadFailure> failure = PngFailure(png)) {
        image.failure = std::move(*failure);
        return ImageStep::kDone;
    }
    return ImageStep::kNeedsSfml;
}

ImageClaim ReadImageClaim(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const ImageHeader header = ReadImageHeader(in);
    return {header.format, header.width, header.height};
}

DecodedImage DecodeImageFile(const std::string& path, unsigned maxTextureSize) {
    DecodedImage image;
    if (IsFolderOrSpecial(path) && !IsFolder(path)) {
        image.failure = FailureOf(LoadFailure::Kind::kUnreadable, "");
        return image;
    }
    try {
        if (!IsFolder(path) && DecodeImageAlone(image, path, maxTextureSize,
                                                [](std::uint64_t) {}) == ImageStep::kDone) {
            return image;
        }
    } catch (const std::bad_alloc&) {
        image = DecodedImage();
        image.failure = FailureOf(LoadFailure::Kind::kNoMemory, kNoMemoryDetail);
        return image;
    }
    // A folder too: SFML answers it at once.
    image.failure = Quietly([&] { return image.image.loadFromFile(path); });
    image.size = image.image.getSize();
    return image;
}

bool LoadTextureFile(sf::Texture& texture, const std::string& path) {
    if (IsFolderOrSpecial(path) && !IsFolder(path)) {
        return false;  // a FIFO or device: never handed to SFML, which would block or never end
    }
    const DecodedImage image = DecodeImageFile(path, LargestTextureSize());
    if (image.failure) {
        const std::string line = FailureLine(AssetKind::kImage, path, *image.failure);
        if (!line.empty()) {
            sf::err() << line << std::flush;
        }
        return false;
    }
    // sf::Texture::loadFromImage's own steps.
    if (!texture.create(image.size.x, image.size.y)) {
        return false;
    }
    texture.update(image.Pixels());
    return true;
}

std::optional<LoadFailure> CheckSoundFile(const std::string& path, AssetKind kind) {
    if (IsFolderOrSpecial(path)) {
        return FailureOf(LoadFailure::Kind::kUnreadable, "");
    }
    if (const std::string refusal = SoundFileRefusal(path, kind); !refusal.empty()) {
        return FailureOf(LoadFailure::Kind::kRefused, refusal);
    }
    sf::InputSoundFile file;
    return Quietly([&] { return file.openFromFile(path); });
}

std::optional<LoadFailure> CheckFontFile(const std::string& path) {
    if (IsFolderOrSpecial(path)) {
        return FailureOf(LoadFailure::Kind::kUnreadable, "");
    }
    sf::Font font;
    return Quietly([&] { return font.loadFromFile(path); });
}
