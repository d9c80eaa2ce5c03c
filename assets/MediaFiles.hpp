#pragma once

// One media file read with the game's checks, for the loaders and for every tool that reads
// media as the game does (the checker, the loading screen, the package icon, the tour). A file
// that cannot work, or would cost far more than it holds, is refused at the cost of its header,
// before SFML decodes it: an image larger than the largest texture, or whose file is far shorter
// than its pixels need even compressed, a progressive JPEG of more scans than can refine it, a
// PNG whose data inflates far past its pixels (PNG files are decoded here, within what the
// header allows); a sound OpenAL cannot play, a track whose second of samples memory cannot
// hold. What SFML itself cannot read fails with SFML's own reason. Either way the failure is a
// value; it is written in SFML's own words only where it is printed.

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Vector2.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "content/AssetKinds.hpp"
#include "media/ImageHeaders.hpp"
#include "media/MediaFailure.hpp"

namespace sf {
class Font;
class Texture;
}  // namespace sf

// The largest texture the machine's OpenGL driver holds. Needs a GL context: call it on the
// thread that makes textures.
unsigned LargestTextureSize();

// An image file's pixels, or why it has none.
struct DecodedImage {
    sf::Vector2u size;
    std::optional<LoadFailure> failure;
    // The pixels: RGBA, row by row, in one of the two (PNG files are decoded into the array).
    sf::Image image;
    std::unique_ptr<std::uint8_t[]> pixels;

    const std::uint8_t* Pixels() const { return pixels ? pixels.get() : image.getPixelsPtr(); }
};

// The format ("PNG", "JPEG", ...) and size an image file's header claims, read without decoding
// it: what a tool sorting images needs. An empty format when the header is none the game reads.
struct ImageClaim {
    std::string format;
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};
ImageClaim ReadImageClaim(const std::string& path);

// Decodes the image file at path as the game does, judged against textures of maxTextureSize.
// Writes nothing: SFML's words are in the failure. A folder or special file fails as SFML fails
// on one (never handed to SFML: a FIFO would block). For one thread at a time: SFML keeps the
// decoder's last reason in one global.
DecodedImage DecodeImageFile(const std::string& path, unsigned maxTextureSize);

// texture.loadFromFile(path) with the game's checks, against the largest texture: on failure
// writes the line SFML would to its error stream and leaves texture unchanged.
bool LoadTextureFile(sf::Texture& texture, const std::string& path);

// The sound or track file at path opened as the game opens it (kind kSound or kMusic), without
// decoding it: nothing when it opens.
std::optional<LoadFailure> CheckSoundFile(const std::string& path, AssetKind kind);

// The font file at path loaded as the game loads it: nothing when it loads.
std::optional<LoadFailure> CheckFontFile(const std::string& path);
