// The desktop icon scripts/package makes from a game's loading image reads it as the game does:
// a picture that cannot be a texture costs its header, not the gigabytes it claims.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <chrono>
#include <string>

#include "tests/support/Fixtures.hpp"
#include "tests/support/HostileMedia.hpp"
#include "tests/tools/Run.hpp"

namespace {

std::string MakeIcon(const std::string& out, const std::string& picture) {
    return std::string(VAELMOOR_MAKE_ASSETS_EXE) + " --icon " + out + " " + picture;
}

// A BMP's two headers and nothing after them: 14 bytes of file header and 40 of picture header
// make the 54 at offset 10, where the pixels would begin. At 24 bits a pixel, 16384 x 16384 x 3 +
// 54 gives the 805306422 bytes the message names.
std::string BmpClaiming16384() {
    std::string bmp = "BM" + std::string(52, '\0');
    bmp[10] = 54;
    bmp[14] = 40;
    // Width and height, four bytes each, lowest first: 00 40 00 00 is 0x4000, 16384. The length 8
    // is needed because the literal begins with a zero byte, where a plain C string would end.
    bmp.replace(18, 8, std::string("\x00\x40\x00\x00\x00\x40\x00\x00", 8));
    bmp[26] = 1;
    bmp[28] = 24;
    return bmp;
}

}  // namespace

TEST(IconTest, IsMadeFromAPictureAndRefusesOneThatCannotBeATexture) {
    testing_support::TempDir dir;
    testing_support::WritePng(dir / "loading.png", 640, 360, sf::Color(20, 40, 90));
    const std::string icon = (dir / "icon.png").string();
    const RunResult made = RunCommand(MakeIcon(icon, (dir / "loading.png").string()));
    ASSERT_EQ(made.status, 0) << made.err;
    sf::Image image;
    ASSERT_TRUE(image.loadFromFile(icon));
    EXPECT_EQ(image.getSize(), sf::Vector2u(256, 256));
    // The picture is wider than the square icon, so only the centre is compared; what happens at
    // the edges is not fixed here.
    EXPECT_EQ(image.getPixel(128, 128), sf::Color(20, 40, 90));

    const struct {
        const char* name;
        std::string bytes;
        std::string says;
    } cases[] = {
        // Decoded as it was, 21 s and 2.1 GB.
        {"a BMP header of 16384 x 16384 pixels, none in the file", BmpClaiming16384(),
         "its BMP header claims 16384 x 16384 pixels, which take at least 805306422 bytes; the "
         "file has 54"},
        {"a PNG of one pixel inflating to 256 MiB", testing_support::PngInflatingTo(256),
         "its PNG header claims 1 x 1 pixels, whose image data takes 5 bytes"},
        // Decoded as it was, 4.2 GB.
        {"a grey PNG of 16384 x 65536 after Apple's CgBI chunk",
         testing_support::CgbiPngClaiming(16384, 65536, 1024),
         "16384 x 65536 pixels, larger than the largest texture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The BMP is written under a .png name too, and the message must still speak of its BMP
        // header.
        const std::string picture = (dir / "hostile.png").string();
        testing_support::WriteFile(picture, c.bytes);
        const auto start = std::chrono::steady_clock::now();
        const RunResult run = RunCommand(MakeIcon((dir / "hostile-icon.png").string(), picture));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(run.status, 1);
        // The reason must follow the path directly, but more may come after it.
        EXPECT_NE(run.err.find("cannot read " + picture + ": " + c.says), std::string::npos)
            << run.err;
        // The time covers the whole run of the program, its start included.
        EXPECT_LT(took.count(), 2.0) << "seconds";
    }
}
