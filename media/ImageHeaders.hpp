#pragma once

// What an image file's header claims, read before decoding it. The decoder allocates the image
// the header claims before it reads a pixel, and in several formats reads pixels missing from
// the file as zeros: an 18-byte file claiming 16384 x 16384 pixels would cost 2 GB and half a
// minute, to show nothing. So the loaders and the checker judge the header first. They refuse
// only what cannot be held, or what a file far shorter than its pixels need claims: a file cut a
// little short (a BMP without its last row's padding) is decoded, its missing bytes read as zeros.

#include <cstdint>
#include <istream>
#include <string>

// An image file's header, as far as the judgement needs it.
struct ImageHeader {
    std::string format;       // "PNG", "JPEG", "BMP", "TGA", ...; empty when not recognised
    std::uint64_t width = 0;  // of the image the decoder makes
    std::uint64_t height = 0;
    std::uint64_t leastSize = 0;  // the fewest bytes a file of this header can hold its pixels
                                  // in, by the format's own rules; 0 when the format says nothing
    std::uint64_t fileSize = 0;
    // A progressive JPEG: the most scans that any one of its components takes part in. The
    // decoder visits every block of a scan's components, however few bytes the scan holds.
    std::uint64_t scans = 0;
    bool pngSignature = false;  // the file starts as a PNG does, whatever follows
};

// The most scans of one component a progressive JPEG can need: one for each of the 14 bits
// (the decoder's deepest successive approximation, 13, and 0) of each of the 64 coefficients of
// a block. Every further scan refines nothing that a scan before it has not.
inline constexpr std::uint64_t kMaxJpegScans = 64 * 14;

// The largest texture size every current OpenGL driver holds: what a tool without a window, or a
// shell whose graphics do not say, judges images by.
inline constexpr unsigned kCommonTextureSize = 16384;

// Reads the header of the image in `in`, from its start, for every format SFML's decoder reads
// (PNG, JPEG, BMP, TGA, PSD, GIF, PNM, HDR, PIC). A header that is not one of them, or that breaks
// off, gives an empty format: the decoder then judges the file by its own rules.
ImageHeader ReadImageHeader(std::istream& in);

// Why an image with this header cannot be loaded, judged from the header alone: it is larger than
// maxTextureSize on a side, its file holds less than half of the fewest bytes its pixels take,
// or (a progressive JPEG) it has more scans than kMaxJpegScans. Empty when nothing in the header
// stands in the way.
std::string ImageRefusal(const ImageHeader& header, unsigned maxTextureSize);

// ImageRefusal for the file at path. Empty too when the file cannot be opened: loading it then
// fails, and says why, in SFML's own words.
std::string ImageFileRefusal(const std::string& path, unsigned maxTextureSize);
