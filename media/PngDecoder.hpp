#pragma once

// PNG files decoded here rather than by SFML's decoder (stb_image), to the same pixels, for two
// reasons. That decoder inflates all of a file's image data before it looks at how much the
// header needs: a 1.4 MB file claiming one pixel inflates to 1.4 GB, and SFML 2.5.1's decoder then
// doubles its buffer in a signed int that wraps, and never ends. Decoding row by row from zlib
// stops where the pixels end, at the cost of what the header allows. And zlib inflates faster,
// straight into the image, without the decoder's two copies.
//
// The file is first walked chunk by chunk with the decoder's own rules (which chunks it needs,
// in which order, what it refuses). A file the decoder refuses before inflating anything is left
// to it, so that it fails with the decoder's own message; so is one whose pixels do not
// decode here but whose data inflates to no more than its pixels need and PngSlack (a bad filter
// byte, data that ends early, codes zlib refuses and the decoder takes: an incomplete code, 288
// literal/length codes declared): the decoder then costs no more either. Every other file is
// decoded here, to the decoder's pixels: 1, 2, 4, 8 and 16 bits, grey, palette, RGB, with and
// without alpha or a transparent colour, Adam7-interlaced or not, checksums ignored as it ignores
// them. Data after the last pixel is inflated only to learn that it ends within PngSlack: a
// fault there leaves the pixels as they are.
//
// What is refused, in words of its own:
// - data that inflates to more than the pixels need, by more than PngSlack: the decoder took the
//   rest and dropped it (some encoders pad the data), at any cost;
// - data that is corrupt before the last pixel even by the decoder's more lenient reading, or
//   that ends before the pixels do: the decoder reads past the end as zeros, and such a stream
//   either fails there or never ends;
// - a chunk longer than the format allows (2^31 - 1 bytes), which the decoder mistakes for an
//   offset into its read buffer.

#include <cstdint>
#include <memory>
#include <string>

struct PngDecode {
    enum class Outcome {
        kDecoded,      // width x height RGBA pixels, as the decoder gives them
        kRefused,      // reason says why
        kLeaveToSfml,  // the decoder fails on it as cheaply as here: let it say why
        kNoMemory,
    };
    Outcome outcome = Outcome::kLeaveToSfml;
    std::string reason;
    unsigned width = 0;
    unsigned height = 0;
    std::unique_ptr<std::uint8_t[]> pixels;
};

// Decodes the whole file in bytes, which starts with the PNG signature.
PngDecode DecodePng(const std::string& bytes);

// DecodePng's judgement of the file, its outcome and reason, at the cost of inflating its data
// into a window of rows: no pixels are made, for a shell whose own decoder makes them. kDecoded
// says they would decode; whether there is memory for them is that decoder's to find.
PngDecode CheckPng(const std::string& bytes);

// How far past what the pixels need the image data may inflate, for a need of `need` bytes.
std::uint64_t PngSlack(std::uint64_t need);
