// The preview's panel over the game's picture.
#include "tools/preview/Panel.hpp"

#include <gtest/gtest.h>
#include <SFML/Graphics/RenderTexture.hpp>

#include "scenes/FixedNames.hpp"

namespace {

sf::Image Drawn(const Panel& panel) {
    sf::RenderTexture target;
    EXPECT_TRUE(target.create(kWindowWidth, kWindowHeight));
    target.clear(sf::Color::Black);
    panel.Draw(target);
    target.display();
    return target.getTexture().copyToImage();
}

bool SamePixels(const sf::Image& a, const sf::Image& b) {
    return a.getSize() == b.getSize() &&
           std::equal(a.getPixelsPtr(), a.getPixelsPtr() + a.getSize().x * a.getSize().y * 4,
                      b.getPixelsPtr());
}

Panel Showing(const std::string& file, const std::string& message) {
    Panel panel;
    panel.Show({{file, 2, 3, Severity::kError, message, "scene-syntax"}}, "/game/Assets");
    return panel;
}

}  // namespace

// File names hold whatever bytes the file system allows: a byte that is not UTF-8 shows as one
// U+FFFD, as in the game's own texts, and takes nothing after it with it.
TEST(Panel, BytesThatAreNotUtf8ShowAsReplacementCharacters) {
    const std::string message = "not valid JSON";
    const sf::Image latin1 = Drawn(Showing("/game/Assets/Scenes/\xE9t\xE9.json", message));
    const sf::Image replaced =
        Drawn(Showing("/game/Assets/Scenes/\xEF\xBF\xBDt\xEF\xBF\xBD.json", message));
    const sf::Image other = Drawn(Showing("/game/Assets/Scenes/ete.json", message));
    EXPECT_TRUE(SamePixels(latin1, replaced));
    EXPECT_FALSE(SamePixels(latin1, other)) << "the test sees the name";

    // A line cut where a long name must be cut is cut between characters.
    const std::string longName(300, 'x');
    EXPECT_TRUE(SamePixels(
        Drawn(Showing("/game/Assets/Scenes/" + longName + "\xE9.json", message)),
        Drawn(Showing("/game/Assets/Scenes/" + longName + "\xEF\xBF\xBD.json", message))));
}
