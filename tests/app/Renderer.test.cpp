// The renderer: a session's frame drawn from a real store, pixel by pixel.
#include "app/Renderer.hpp"
#include "app/internal/TextLayout.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <array>
#include <cstring>
#include <functional>

#include "play/Frame.hpp"
#include "tests/app/AppFixture.hpp"

namespace {

const sf::Color kTopLeft(200, 0, 0), kTopRight(0, 200, 0), kBottomLeft(0, 0, 200),
    kBottomRight(200, 200, 0);
const sf::Color kSheet[] = {{10, 10, 10}, {50, 50, 50}, {250, 0, 250}, {90, 90, 90}};
const sf::Color kPanel(40, 40, 40), kCover(255, 255, 0);

void SaveImage(const std::filesystem::path& path, const sf::Image& image) {
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(image.saveToFile(path.string()));
}

class RenderTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        sf::Image quadrants;
        quadrants.create(2, 2);
        quadrants.setPixel(0, 0, kTopLeft);
        quadrants.setPixel(1, 0, kTopRight);
        quadrants.setPixel(0, 1, kBottomLeft);
        quadrants.setPixel(1, 1, kBottomRight);
        SaveImage(root / "Backgrounds/quadrants.png", quadrants);
        sf::Image sheet;
        sheet.create(4, 1);
        for (unsigned i = 0; i < 4; ++i) {
            sheet.setPixel(i, 0, kSheet[i]);
        }
        SaveImage(root / "Sprites/sheet.png", sheet);
        testing_support::WritePng(root / "Sprites/red.png", 10, 10, sf::Color::Red);
        testing_support::WritePng(root / "Sprites/blue.png", 50, 50, sf::Color::Blue);
        testing_support::WritePng(root / "Sprites/green.png", 50, 50, sf::Color::Green);
        testing_support::WritePng(root / "Sprites/panel.png", 200, 100, kPanel);
        testing_support::WritePng(root / "Sprites/cover.png", 200, 100, kCover);
    }

    void Start() {
        Load();
        renderer = std::make_unique<Renderer>(*store);
    }

    // The session's frame, drawn into a window-sized texture.
    sf::Image Draw() {
        DrawList list;
        session->Compose(list);
        sf::RenderTexture target;
        EXPECT_TRUE(target.create(1280, 720));
        renderer->Draw(list, target);
        target.display();
        return target.getTexture().copyToImage();
    }

    void TearDown() override {
        renderer.reset();
        AppTest::TearDown();
    }

    // A window-sized texture holding the frame's background, as one rectangle stretched over it.
    void StartReference(sf::RenderTexture& target, const std::string& background) {
        ASSERT_TRUE(target.create(1280, 720));
        target.clear(sf::Color::Black);
        sf::RectangleShape shape({1280.f, 720.f});
        shape.setTexture(&store->textures.at(background));
        target.draw(shape);
    }

    // How many pixels of a frame differ from what the reference drew.
    static std::size_t Differing(const sf::Image& frame, sf::RenderTexture& reference) {
        reference.display();
        const sf::Image single = reference.getTexture().copyToImage();
        std::size_t differing = 0;
        for (unsigned y = 0; y < 720; ++y) {
            for (unsigned x = 0; x < 1280; ++x) {
                differing += frame.getPixel(x, y) != single.getPixel(x, y);
            }
        }
        return differing;
    }

    std::size_t DifferingFromOneDrawEach(
        const std::function<std::array<double, 3>(int, const std::function<unsigned(unsigned)>&)>&
            place);

    std::unique_ptr<Renderer> renderer;
};

}  // namespace

TEST_F(RenderTest, DrawsBackgroundSpritesCropAndHoverWhereTheSceneSays) {
    WriteScene("main_menu", R"({"background": "Backgrounds/quadrants", "music": "",
        "sprites": [)" + Sprite("big", "Sprites/red", 100, 50, 2) +
                                "," +
                                Sprite("frame", "Sprites/sheet", 300, 300, 20,
                                       R"(, "crop": {"x1": 2, "y1": 0, "x2": 1, "y2": 1})") +
                                "," + Sprite("btn", "Sprites/blue", 600, 100) + "," +
                                Sprite("btn_h", "Sprites/green", 600, 100) + R"(],
        "buttons": [)" + Button("btn", "Scenes/a", "btn_h") +
                                "]}");
    Start();

    sf::Image frame = Draw();
    // The 2x2 background is stretched over the whole window.
    EXPECT_EQ(frame.getPixel(5, 5), kTopLeft);
    EXPECT_EQ(frame.getPixel(1270, 5), kTopRight);
    EXPECT_EQ(frame.getPixel(5, 715), kBottomLeft);
    EXPECT_EQ(frame.getPixel(1270, 715), kBottomRight);
    EXPECT_EQ(frame.getPixel(639, 359), kTopLeft);
    EXPECT_EQ(frame.getPixel(640, 360), kBottomRight);
    // A 10 px sprite at (100, 50), scale 2.
    EXPECT_EQ(frame.getPixel(100, 50), sf::Color::Red);
    EXPECT_EQ(frame.getPixel(119, 69), sf::Color::Red);
    EXPECT_EQ(frame.getPixel(120, 69), kTopLeft);
    EXPECT_EQ(frame.getPixel(99, 50), kTopLeft);
    // The crop shows one texel of the sheet, scaled 20 times.
    EXPECT_EQ(frame.getPixel(300, 300), kSheet[2]);
    EXPECT_EQ(frame.getPixel(319, 319), kSheet[2]);
    EXPECT_EQ(frame.getPixel(320, 300), kTopLeft);
    // Not hovered: the normal sprite, the hover sprite hidden.
    EXPECT_EQ(frame.getPixel(625, 125), sf::Color::Blue);

    PointAt(610, 110);
    frame = Draw();
    EXPECT_EQ(frame.getPixel(625, 125), sf::Color::Green);
    PointAt(660, 110);
    EXPECT_EQ(Draw().getPixel(625, 125), sf::Color::Blue);
}

TEST_F(RenderTest, CentresTextOnItsSpriteAboveEverySprite) {
    WriteScene("main_menu", R"({"background": "Backgrounds/plain", "music": "",
        "sprites": [)" + Sprite("panel", "Sprites/panel", 800, 400) +
                                "," + Sprite("cover", "Sprites/cover", 800, 400) + R"(],
        "textboxes": [{"spriteId": "panel", "text": "HH", "fontSize": 40}]})");
    Start();
    const sf::Image frame = Draw();

    // The ink's bounding box: white pixels over the yellow cover, which is drawn after the panel.
    int left = 1280, right = -1, top = 720, bottom = -1;
    for (int y = 400; y < 500; ++y) {
        for (int x = 800; x < 1000; ++x) {
            const sf::Color c = frame.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            if (c.b > 200) {  // white text; the cover has no blue
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GE(right, left) << "no text drawn over the cover";
    // The text's origin is the middle of its local bounds, placed on the sprite's centre raised by
    // 5 px; so the ink sits at that point shifted by the bounds' own left and top.
    sf::Text text("HH", store->fonts.at("Fonts/Roboto-Regular"), 40);
    const sf::FloatRect local = text.getLocalBounds();
    const float expectedX = 900.f + local.left;
    const float expectedY = 450.f - 5.f + local.top;
    EXPECT_NEAR(static_cast<float>(left + right + 1) / 2.f, expectedX, 2.f);
    EXPECT_NEAR(static_cast<float>(top + bottom + 1) / 2.f, expectedY, 2.f);
    EXPECT_EQ(frame.getPixel(805, 405), kCover);
}

TEST_F(RenderTest, ATextBoxWithoutItsSpriteIsAnError) {
    WriteScene("main_menu", R"({"background": "", "music": "",
        "textboxes": [{"spriteId": "nowhere", "text": "lost"}]})");
    Start();
    try {
        Draw();
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Scenes/main_menu: Sprite with id nowhere not found");
    }
}

TEST_F(RenderTest, AnEmptySceneShowsOnlyItsBackground) {
    WriteScene("main_menu", R"({"background": "Backgrounds/plain", "music": ""})");
    Start();
    const sf::Image frame = Draw();
    EXPECT_EQ(frame.getPixel(0, 0), sf::Color(20, 40, 60));
    EXPECT_EQ(frame.getPixel(1279, 719), sf::Color(20, 40, 60));
}

// A scene of 400 sprites on a few textures, in runs, placed by place(i, next) (x, y, scale),
// with crops (one flipped), overlaps, a repeated id and a hidden hover sprite in the middle of a
// run: how many pixels of the renderer's frame differ from one sf::Sprite drawn after another.
// Most sprites show a texture of random texels, some translucent, so that a texel chosen
// differently at any pixel shows; solid textures would only show the edges.
std::size_t RenderTest::DifferingFromOneDrawEach(
    const std::function<std::array<double, 3>(int, const std::function<unsigned(unsigned)>&)>&
        place) {
    sf::Image noise;
    noise.create(37, 23);
    unsigned seed = 12345;
    const std::function<unsigned(unsigned)> next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    for (unsigned y = 0; y < 23; ++y) {
        for (unsigned x = 0; x < 37; ++x) {
            const auto channel = [&next](unsigned base, unsigned range) {
                return static_cast<sf::Uint8>(base + next(range));
            };
            noise.setPixel(
                x, y,
                sf::Color(channel(0, 256), channel(0, 256), channel(0, 256), channel(128, 128)));
        }
    }
    SaveImage(root / "Sprites/noise.png", noise);
    std::string sprites;
    for (int i = 0; i < 400; ++i) {
        const char* texture = i % 20 < 14   ? "Sprites/noise"
                              : i % 20 < 17 ? "Sprites/sheet"
                                            : (i % 2 ? "Sprites/red" : "Sprites/blue");
        std::string crop;
        if (i % 7 == 3) {
            crop = R"(, "crop": {"x1": 1, "y1": 0, "x2": 2, "y2": 1})";
        } else if (i % 11 == 5) {
            crop = R"(, "crop": {"x1": 3, "y1": 0, "x2": -2, "y2": 1})";
        } else if (i % 13 == 6) {
            crop = R"(, "crop": {"x1": 5, "y1": 2, "x2": 17, "y2": 9})";
        }
        const auto [x, y, scale] = place(i, next);
        const std::string id = i == 30 ? "s0" : "s" + std::to_string(i);
        if (!sprites.empty()) {
            sprites += ",";
        }
        sprites += R"({"id": ")" + id + R"(", "path": ")" + texture + R"(", "position": {"x": )" +
                   std::to_string(x) + R"(, "y": )" + std::to_string(y) + R"(}, "scale": )" +
                   std::to_string(scale) + crop + "}";
    }
    WriteScene("main_menu", R"({"background": "Backgrounds/quadrants", "music": "",
        "sprites": [)" + sprites +
                                R"(], "buttons": [)" + Button("s4", "Scenes/a", "s5") + "]}");
    Start();
    const sf::Image batched = Draw();

    // The same frame, one draw per sprite straight from the scene.
    sf::RenderTexture target;
    StartReference(target, "Backgrounds/quadrants");
    for (const std::string& id : VisibleSpriteIds(session->scene(), session->hover())) {
        const SceneSprite& sprite = FindSprite(id, session->scene().sprites);
        sf::Sprite alone;
        if (sprite.crop != IntRect()) {
            alone.setTextureRect(
                {sprite.crop.left, sprite.crop.top, sprite.crop.width, sprite.crop.height});
        }
        alone.setPosition(sprite.position.x, sprite.position.y);
        alone.setScale(sprite.scale, sprite.scale);
        alone.setTexture(store->textures.at(sprite.textureId), false);
        target.draw(alone);
    }
    return Differing(batched, target);
}

TEST_F(RenderTest, BatchedSpritesGiveTheSamePixelsAsOneDrawEach) {
    // Places in eighths (exact in binary, so pixel centres fall on texel edges) or anywhere;
    // scales in halves or anywhere. Some land on whole pixels and go out as quads, between the
    // others' triangles.
    EXPECT_EQ(
        DifferingFromOneDrawEach([](int i, const auto& next) {
            const double x = i % 3 == 0 ? next(10400) / 8.0 - 20 : next(1300000) / 1000.0 - 20;
            const double y = i % 3 == 0 ? next(5920) / 8.0 - 20 : next(740000) / 1000.0 - 20;
            const double scale = i % 4 == 0 ? (1 + next(8)) / 2.0 : 0.25 + next(3750) / 1000.0;
            return std::array<double, 3>{x, y, scale};
        }),
        0u);
}

// Sprites on whole pixels with whole scales go out as quads, split along the other diagonal:
// their pixels stay those of one sf::Sprite each.
TEST_F(RenderTest, SpritesOnWholePixelsGiveTheSamePixelsAsOneDrawEach) {
    EXPECT_EQ(DifferingFromOneDrawEach([](int i, const auto& next) {
                  // Mostly whole; every fifth sprite of a run at a half pixel, drawn as triangles.
                  const double offset = i % 5 == 4 ? 0.5 : 0.0;
                  return std::array<double, 3>{next(1320) - 30.0 + offset, next(760) - 30.0,
                                               1.0 + next(4)};
              }),
              0u);
}

// The glyphs a batch of texts draws are sf::Text's own: the same bounds, a quad for each character
// drawn, and the same pixels.
TEST_F(RenderTest, TextLayoutIsSfmlTextsOwn) {
    WriteScene("main_menu", R"({"background": "", "music": ""})");
    Start();
    const sf::Font& font = store->fonts.at("Fonts/Roboto-Regular");
    const std::u32string strings[] = {
        U"Option 12",
        U"AV To Wa yy",
        U"Caf\u00E9 de la Lande",
        U"Line one\nLine two\tTab",
        U"trailing space ",
        U"a\r\nb",
        U"\u20AC \U0001F319 \uFFFD",
        U"",
        U" ",
        U"\n\n",
    };
    for (const unsigned size : {9u, 20u, 30u, 71u}) {
        for (const std::u32string& chars : strings) {
            const sf::String string = sf::String::fromUtf32(chars.begin(), chars.end());
            const sf::Text text(string, font, size);
            std::vector<sf::Vertex> glyphs;
            sf::FloatRect bounds;
            AppendGlyphQuads(font, size, string, glyphs, bounds);
            EXPECT_EQ(bounds, text.getLocalBounds()) << size;
            std::size_t drawn = 0;
            for (const char32_t c : chars) {
                drawn += c == U' ' || c == U'\n' || c == U'\t' || c == U'\r' ? 0 : 1;
            }
            EXPECT_EQ(glyphs.size(), drawn * 6);

            // Drawn at a whole pixel, by sf::Text and as the quads.
            sf::RenderTexture alone, quads;
            ASSERT_TRUE(alone.create(640, 320) && quads.create(640, 320));
            sf::Text placed = text;
            placed.setPosition(7.f, 11.f);
            alone.clear(sf::Color(30, 60, 90));
            alone.draw(placed);
            for (sf::Vertex& vertex : glyphs) {
                vertex.position += sf::Vector2f(7.f, 11.f);
            }
            quads.clear(sf::Color(30, 60, 90));
            quads.draw(glyphs.data(), glyphs.size(), sf::Triangles,
                       sf::RenderStates(&font.getTexture(size)));
            alone.display();
            quads.display();
            const sf::Image a = alone.getTexture().copyToImage();
            const sf::Image b = quads.getTexture().copyToImage();
            EXPECT_EQ(std::memcmp(a.getPixelsPtr(), b.getPixelsPtr(), 640 * 320 * 4), 0)
                << size << " " << string.toAnsiString();
        }
    }
}

// Texts in one font and size go out together where that is exact, alone elsewhere: either way
// the pixels of one sf::Text drawn after another.
TEST_F(RenderTest, JoinedTextsGiveTheSamePixelsAsOneDrawEach) {
    std::filesystem::copy_file(testing_support::BundledFont(), root / "Fonts/Other.ttf");
    unsigned seed = 777;
    auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    const char* const strings[] = {
        "Option 12", "AV To Wa", "Caf\\u00e9 \\u00e0 la lande", "Two\\nlines\\tand a tab",
        "Quit",      "r\\r\\nn"};
    std::string sprites, boxes;
    for (int i = 0; i < 160; ++i) {
        // Whole, half and quarter pixels and plain scales: on the grid; the rest anywhere. In
        // runs, so that texts off the grid would join if they were let.
        const bool onGrid = i % 8 < 4;
        const double x = onGrid ? next(4800) / 4.0 : next(1200000) / 1000.0;
        const double y = onGrid ? next(2720) / 4.0 : next(680000) / 1000.0;
        const double scale = onGrid ? (1 + next(4)) / 2.0 : 0.3 + next(900) / 1000.0;
        const std::string id = "p" + std::to_string(i);
        sprites += std::string(sprites.empty() ? "" : ",") + R"({"id": ")" + id +
                   R"(", "path": "Sprites/panel", "position": {"x": )" + std::to_string(x) +
                   R"(, "y": )" + std::to_string(y) + R"(}, "scale": )" + std::to_string(scale) +
                   "}";
        boxes += std::string(boxes.empty() ? "" : ",") + R"({"spriteId": ")" + id +
                 R"(", "text": ")" + strings[next(6)] + R"(", "fontSize": )" +
                 std::to_string(i % 10 < 7 ? 20 : 12 + next(60)) +
                 (i % 7 == 0 ? R"(, "fontId": "Fonts/Other")" : "") + "}";
    }
    WriteScene("main_menu", R"({"background": "Backgrounds/quadrants", "music": "",
        "sprites": [)" + sprites +
                                R"(], "textboxes": [)" + boxes + "]}");
    Start();
    const sf::Image joined = Draw();

    DrawList list;
    session->Compose(list);
    sf::RenderTexture target;
    StartReference(target, "Backgrounds/quadrants");
    for (const DrawSprite& drawn : list.sprites) {
        sf::Sprite alone(store->textures.at(list.textures[drawn.texture]));
        alone.setPosition(drawn.position.x, drawn.position.y);
        alone.setScale(drawn.scale, drawn.scale);
        target.draw(alone);
    }
    for (const DrawText& drawn : list.texts) {
        sf::Text alone(sf::String::fromUtf32(drawn.text.begin(), drawn.text.end()),
                       store->fonts.at(drawn.fontId), drawn.size);
        const sf::FloatRect local = alone.getLocalBounds();
        alone.setOrigin(local.width * 0.5f, local.height * 0.5f);
        alone.setPosition(drawn.anchor.x, drawn.anchor.y);
        target.draw(alone);
    }
    EXPECT_EQ(Differing(joined, target), 0u);
}
