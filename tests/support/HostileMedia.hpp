#pragma once

// Small files that cost what their headers do not say, for the bad-input table's media writer
// (vaelmoor-write-bad-media) and the tests alike. Each returns the file's bytes.

#include <cstdint>
#include <string>

namespace testing_support {

// A PNG whose header says 1 x 1 RGBA (5 bytes of image data) and whose data inflates to
// mebibytes MiB of zeros, in about a kilobyte a mebibyte. At 1,400 MiB SFML 2.5.1's decoder
// doubles its buffer in a signed int past 1.34 GB and never ends.
std::string PngInflatingTo(std::uint32_t mebibytes);

// A grey PNG of width x height whose first chunk is Apple's CgBI, so that its data is raw
// deflate: mebibytes MiB of zeros (rows of filter 0), in about a kilobyte a mebibyte.
std::string CgbiPngClaiming(std::uint32_t width, std::uint32_t height, std::uint32_t mebibytes);

// A GIF of 35 bytes whose logical screen is side x side and whose one image is a single pixel:
// SFML's decoder makes and fills the whole screen.
std::string GifScreenOfOnePixel(unsigned side);

// A progressive grey JPEG of side x side pixels (a multiple of 8): a first DC scan of a bit a
// block, then `scans` scans of the AC coefficients that each skip every block with a few
// end-of-band runs, some 30 bytes a scan. SFML's decoder visits every block in every scan.
std::string JpegOfScans(unsigned side, int scans);

}  // namespace testing_support
