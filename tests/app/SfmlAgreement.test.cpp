// The rules of play measure sprites with SFML's arithmetic, without SFML: the bounds they judge
// hover and place text by are, to the bit, those of the sf::Sprite the renderer's vertices match.
#include <gtest/gtest.h>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include "app/internal/SfmlValues.hpp"
#include "play/Frame.hpp"

namespace {

// A sprite as SFML holds it once its texture is attached: position, scale, the rectangle shown.
sf::FloatRect SfmlBounds(const SceneSprite& sprite, const IntRect& rect) {
    sf::Sprite real;
    real.setPosition(sprite.position.x, sprite.position.y);
    real.setScale(sprite.scale, sprite.scale);
    real.setTextureRect(ToSfml(rect));
    return real.getGlobalBounds();
}

}  // namespace

TEST(SfmlAgreement, SpriteBoundsAreSfmlsToTheBit) {
    unsigned seed = 2024;
    auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    for (int i = 0; i < 20000; ++i) {
        const Vec2f position{static_cast<float>(next(2600000)) / 1000.f - 100.f,
                             static_cast<float>(next(1500000)) / 997.f - 50.f};
        const float scale = i % 5 == 0 ? static_cast<float>(next(9)) / 4.f - 1.f
                                       : static_cast<float>(next(4000)) / 1013.f;
        const IntRect rect{static_cast<int>(next(64)), static_cast<int>(next(64)),
                           static_cast<int>(next(300)) - 40, static_cast<int>(next(300)) - 40};
        const SceneSprite sprite("s", "Sprites/s", position, scale);
        const FloatRect ours = SpriteBounds(sprite, rect);
        const sf::FloatRect theirs = SfmlBounds(sprite, rect);
        ASSERT_EQ(ours, FromSfml(theirs))
            << "position " << position.x << "," << position.y << " scale " << scale << " rect "
            << rect.left << "," << rect.top << "," << rect.width << "," << rect.height;
        // And the hover test on them, at the edges where it matters.
        for (const Vec2f point :
             {Vec2f{ours.left, ours.top}, Vec2f{ours.left + ours.width, ours.top + ours.height},
              Vec2f{ours.left + ours.width * 0.5f, ours.top}}) {
            ASSERT_EQ(ours.contains(point), theirs.contains(point.x, point.y));
        }
    }
}

TEST(SfmlAgreement, RectangleOverlapIsSfmls) {
    const FloatRect window{0.f, 0.f, 1280.f, 720.f};
    const FloatRect cases[] = {
        {-10.f, -10.f, 20.f, 20.f},   {1270.f, 700.f, 50.f, 50.f}, {2000.f, 0.f, 10.f, 10.f},
        {100.f, 100.f, -50.f, -50.f}, {0.f, 0.f, 0.f, 10.f},       {1280.f, 0.f, 10.f, 10.f},
    };
    for (const FloatRect& rect : cases) {
        FloatRect ours;
        sf::FloatRect theirs;
        EXPECT_EQ(rect.intersects(window, ours), ToSfml(rect).intersects(ToSfml(window), theirs));
        EXPECT_EQ(ours, FromSfml(theirs));
    }
}
