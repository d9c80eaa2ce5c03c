// The tour's probe must tell scenes, hover states and crops apart, and find where in a track a
// recorded stretch comes from; the tour itself only ever shows it the right answers.
#include <gtest/gtest.h>
#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/Graphics/Image.hpp>
#include <cmath>
#include <vector>

#include "tests/support/Fixtures.hpp"
#include "tools/tour/AudioMatch.hpp"
#include "tools/tour/SceneMatch.hpp"

using testing_support::MakeKindFolders;
using testing_support::TempDir;
using testing_support::WriteFile;
using testing_support::WritePng;

namespace {

const sf::Color kDusk(40, 30, 90);
const sf::Color kDawn(230, 170, 120);
const sf::Color kButton(30, 50, 80);
const sf::Color kHover(70, 110, 160);
const sf::Color kLeftFrame(200, 40, 40);
const sf::Color kRightFrame(40, 200, 40);

// A screen of the 1280 x 720 window: one colour, with rectangles painted over it.
struct Paint {
    sf::IntRect rect;
    sf::Color colour;
};
sf::Image Screen(sf::Color background, const std::vector<Paint>& paints) {
    sf::Image image;
    image.create(1280, 720, background);
    for (const Paint& p : paints) {
        for (int y = p.rect.top; y < p.rect.top + p.rect.height; ++y) {
            for (int x = p.rect.left; x < p.rect.left + p.rect.width; ++x) {
                image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), p.colour);
            }
        }
    }
    return image;
}

class SceneMatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeKindFolders(dir.path());
        WritePng(dir / "Backgrounds/dusk.png", 16, 9, kDusk);
        WritePng(dir / "Backgrounds/dawn.png", 16, 9, kDawn);
        WritePng(dir / "Sprites/button.png", 200, 80, kButton);
        WritePng(dir / "Sprites/button_hover.png", 200, 80, kHover);
        // A sheet of two 50 x 50 frames; the scene shows the right one, twice as large.
        sf::Image sheet;
        sheet.create(100, 50, kLeftFrame);
        for (unsigned y = 0; y < 50; ++y) {
            for (unsigned x = 50; x < 100; ++x) {
                sheet.setPixel(x, y, kRightFrame);
            }
        }
        ASSERT_TRUE(sheet.saveToFile((dir / "Sprites/sheet.png").string()));
        WriteFile(dir / "Scenes/menu.json", R"({
            "background": "Backgrounds/dusk", "music": "",
            "sprites": [
                {"id": "go", "path": "Sprites/button", "position": {"x": 100, "y": 200}, "scale": 1},
                {"id": "go_lit", "path": "Sprites/button_hover", "position": {"x": 100, "y": 200},
                 "scale": 1},
                {"id": "moon", "path": "Sprites/sheet", "position": {"x": 600, "y": 100}, "scale": 2,
                 "crop": {"x1": 50, "y1": 0, "x2": 50, "y2": 50}}],
            "buttons": [{"spriteId": "go", "onHover": "go_lit", "targetScene": "Scenes/dawn"}]})");
        WriteFile(dir / "Scenes/dawn.json", R"({"background": "Backgrounds/dawn", "music": ""})");
    }

    static const SceneMatcher::Score& Find(const std::vector<SceneMatcher::Score>& ranking,
                                           const std::string& id) {
        for (const auto& score : ranking) {
            if (score.sceneId == id) {
                return score;
            }
        }
        throw std::runtime_error("no score for " + id);
    }

    TempDir dir;
    const sf::IntRect buttonArea{100, 200, 200, 80};
    const sf::IntRect moonArea{600, 100, 100, 100};
    const sf::Vector2i away{1000, 600};
    const sf::Vector2i overButton{150, 240};
};

TEST_F(SceneMatcherTest, RecognisesTheSceneOnScreenAndNotTheOthers) {
    const SceneMatcher matcher(dir.path());
    const auto menu =
        matcher.Rank(Screen(kDusk, {{buttonArea, kButton}, {moonArea, kRightFrame}}), away);
    EXPECT_EQ(menu.front().sceneId, "Scenes/menu");
    EXPECT_GT(menu.front().overall, 0.99);
    EXPECT_GT(menu.front().WorstSprite(), 0.99);
    EXPECT_LT(Find(menu, "Scenes/dawn").overall, 0.1);

    const auto dawn = matcher.Rank(Screen(kDawn, {}), away);
    EXPECT_EQ(dawn.front().sceneId, "Scenes/dawn");
    EXPECT_LT(Find(dawn, "Scenes/menu").overall, 0.1);
}

TEST_F(SceneMatcherTest, ExpectsTheHoverSpriteExactlyWhenTheMouseIsOverTheButton) {
    const SceneMatcher matcher(dir.path());
    const sf::Image plain = Screen(kDusk, {{buttonArea, kButton}, {moonArea, kRightFrame}});
    const sf::Image lit = Screen(kDusk, {{buttonArea, kHover}, {moonArea, kRightFrame}});

    EXPECT_GT(Find(matcher.Rank(lit, overButton), "Scenes/menu").WorstSprite(), 0.99);
    // A button that stays plain under the mouse, or lights up without it, is caught by its own
    // sprite's score even though it is a small part of the window.
    EXPECT_LT(Find(matcher.Rank(plain, overButton), "Scenes/menu").WorstSprite(), 0.1);
    EXPECT_LT(Find(matcher.Rank(lit, away), "Scenes/menu").WorstSprite(), 0.1);
}

TEST_F(SceneMatcherTest, ExpectsOnlyTheCroppedFrameOfASheet) {
    const SceneMatcher matcher(dir.path());
    // The whole sheet at twice its size, where the scene crops its right frame.
    const sf::Image wholeSheet = Screen(kDusk, {{buttonArea, kButton},
                                                {{600, 100, 100, 100}, kLeftFrame},
                                                {{700, 100, 100, 100}, kRightFrame}});
    EXPECT_LT(Find(matcher.Rank(wholeSheet, away), "Scenes/menu").WorstSprite(), 0.1);
    EXPECT_EQ(matcher.SpriteCentre("Scenes/menu", "moon"), sf::Vector2f(650.f, 150.f));
}

// A signal that never repeats itself: many partials at unrelated frequencies and phases.
std::vector<sf::Int16> Music(unsigned rate, double seconds, unsigned seed) {
    std::vector<sf::Int16> samples(static_cast<std::size_t>(rate * seconds));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double v = 0.0;
        for (unsigned k = 1; k <= 12; ++k) {
            const double f = 90.0 + 113.7 * k + 37.1 * ((k * seed * 7919u) % 13u);
            v += std::sin(2.0 * 3.141592653589793 * f * t + k * seed) *
                 (0.6 + 0.4 * std::sin(0.37 * k * t + seed));
        }
        samples[i] = static_cast<sf::Int16>(2000.0 * v);
    }
    return samples;
}

void WriteWav(const std::filesystem::path& path, const std::vector<sf::Int16>& samples,
              unsigned rate) {
    sf::OutputSoundFile file;
    ASSERT_TRUE(file.openFromFile(path.string(), rate, 1));
    file.write(samples.data(), samples.size());
}

TEST(AudioMatch, FindsWhereARecordedStretchComesFromAndTellsTracksApart) {
    TempDir dir;
    const unsigned rate = 22050;
    const std::vector<sf::Int16> track = Music(rate, 20.0, 1);
    const std::vector<sf::Int16> other = Music(rate, 20.0, 2);
    // The recording: two seconds of silence, then the track from 7.5 s on, quieter.
    std::vector<sf::Int16> recording(2 * rate, 0);
    for (std::size_t i = 0; i < 5 * rate; ++i) {
        recording.push_back(static_cast<sf::Int16>(track[15 * rate / 2 + i] * 0.4));
    }
    WriteWav(dir / "track.wav", track, rate);
    WriteWav(dir / "other.wav", other, rate);
    WriteWav(dir / "recording.wav", recording, rate);

    const std::vector<float> heard = LoadMono((dir / "recording.wav").string());
    auto stretch = [&](double from, double to) {
        return std::vector<float>(heard.begin() + static_cast<std::ptrdiff_t>(from * kAnalysisRate),
                                  heard.begin() + static_cast<std::ptrdiff_t>(to * kAnalysisRate));
    };
    // 3.0 s into the recording is 1.0 s into the copied part: 8.5 s into the track.
    const TrackMatch same = BestMatch(stretch(3.0, 4.0), LoadMono((dir / "track.wav").string()));
    EXPECT_GT(same.correlation, 0.95);
    EXPECT_NEAR(same.offset, 8.5, 0.01);
    const TrackMatch different =
        BestMatch(stretch(3.0, 4.0), LoadMono((dir / "other.wav").string()));
    EXPECT_LT(different.correlation, 0.5);
    EXPECT_LT(Rms(stretch(0.5, 1.5)), 1e-4);
    EXPECT_GT(Rms(stretch(3.0, 4.0)), 0.01);
}

}  // namespace
