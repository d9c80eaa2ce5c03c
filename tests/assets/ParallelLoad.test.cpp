/*
 * Loads one temporary folder twice, through LoadTextures or LoadSounds and through a
 * WalkAssetFolder visitor that calls SFML's loadFromFile itself, and takes the second, serial run
 * as the reference. The loaded data or the text written to sf::err(), or both, are compared. That
 * stream is global, so each run has its own block with an SfmlErrors that redirects it. The text
 * has to be copied out before the block ends.
 */
#include <gtest/gtest.h>
#include <SFML/System/Err.hpp>

#include <algorithm>
#include <set>
#include <sstream>

#include "assets/Loaders.hpp"
#include "content/Files.hpp"
#include "tests/support/Fixtures.hpp"

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

// Collects what SFML reports while alive.
class SfmlErrors {
public:
    // Installs text_'s buffer and keeps the one it replaces. text_ must stay declared before
    // previous_, since members are built in that order and this initialiser already uses it.
    SfmlErrors() : previous_(sf::err().rdbuf(text_.rdbuf())) {}
    // sf::err() outlives this object, so without the restore it would go on writing into the
    // destroyed text_.
    ~SfmlErrors() { sf::err().rdbuf(previous_); }
    std::string Text() const { return text_.str(); }

private:
    std::ostringstream text_;
    std::streambuf* previous_;
};

// Many entries, so decoding really runs ahead on several threads: images of different sizes
// and colours, collisions, files that fail, a folder.
void WriteMixedFolder(const fs::path& folder, const std::string& extension, bool images) {
    for (unsigned i = 0; i < 40; ++i) {
        const fs::path path =
            folder / ("item" + std::to_string(i % 30) + (i < 30 ? extension : ".alt" + extension));
        // True for 4, 13, 22 and 31, so four files get text instead of an image or sound;
        // item4.png is looked for by name in the texture test.
        if (i % 9 == 4) {
            WriteFile(path, "broken " + std::to_string(i));
        } else if (images) {
            // Sizes run from 3x1 at i = 0 to 42x5 at i = 39, and i * 6 ends at 234, so the 8-bit
            // casts do not wrap. A texture stored under the wrong id therefore differs in size and
            // colour.
            WritePng(path, 3 + i, 1 + i % 5,
                     sf::Color(static_cast<sf::Uint8>(i * 6), static_cast<sf::Uint8>(255 - i * 6),
                               static_cast<sf::Uint8>(i % 3 * 100)));
        } else {
            WriteSound(path, 100 + 37 * i);
        }
    }
    WriteFile(folder / "empty" / "inner" / ("x" + extension), "");
}

}  // namespace

TEST(ParallelLoad, TexturesAndMessagesMatchLoadingOneFileAfterAnother) {
    TempDir dir;
    WriteMixedFolder(dir / "Sprites", ".png", true);

    std::unordered_map<AssetId, sf::Texture> parallel;
    std::string parallelErrors;
    {
        SfmlErrors errors;
        LoadTextures(parallel, dir.path(), "Sprites/");
        parallelErrors = errors.Text();
    }
    std::unordered_map<AssetId, sf::Texture> serial;
    std::string serialErrors;
    {
        SfmlErrors errors;
        // Folders too: SFML answers one at once, in its own words.
        WalkAssetFolder(dir.path(), "Sprites/", [&](const AssetId& id, const std::string& path) {
            // operator[] makes the entry before loading, so a folder or broken file still leaves
            // an empty texture under its id and counts in the map's size.
            serial[id].loadFromFile(path);
        });
        serialErrors = errors.Text();
    }

    // Two empty texts would also be equal, so this first proves that the reference run wrote
    // messages.
    EXPECT_NE(serialErrors.find("item4.png"), std::string::npos);  // the failures were reported
    EXPECT_NE(serialErrors.find("Sprites/empty/inner\""), std::string::npos);  // folders too
    EXPECT_EQ(parallelErrors, serialErrors);
    ASSERT_EQ(parallel.size(), serial.size());
    for (auto& [id, texture] : serial) {
        // Checked first because parallel[id] below would insert an empty texture for a missing id.
        ASSERT_EQ(parallel.count(id), 1u) << id;
        ASSERT_EQ(parallel[id].getSize(), texture.getSize()) << id;
        // A failed load leaves a 0x0 texture, which has no pixel to compare and where x - 1 would
        // wrap around.
        if (texture.getSize().x > 0) {
            const sf::Image a = parallel[id].copyToImage();
            const sf::Image b = texture.copyToImage();
            EXPECT_EQ(a.getPixel(0, 0), b.getPixel(0, 0)) << id;
            EXPECT_EQ(a.getPixel(a.getSize().x - 1, a.getSize().y - 1),
                      b.getPixel(b.getSize().x - 1, b.getSize().y - 1))
                << id;
        }
    }
}

TEST(ParallelLoad, SoundBuffersAndBindingMatchLoadingOneFileAfterAnother) {
    TempDir dir;
    WriteMixedFolder(dir / "Sounds", ".wav", false);
    WriteFile(dir / "Sounds/silent.wav", "");

    AudioStore parallel;
    std::string parallelErrors;
    {
        SfmlErrors errors;
        LoadSounds(parallel, dir.path(), "Sounds/");
        parallelErrors = errors.Text();
    }
    std::vector<sf::SoundBuffer> serial;
    std::vector<AssetId> ids;
    std::string serialErrors;
    {
        SfmlErrors errors;
        WalkAssetFolder(dir.path(), "Sounds/", [&](const AssetId& id, const std::string& path) {
            // Folders and broken files take a slot too, so serial[i], ids[i] and
            // parallel.soundBuffers[i] describe the same entry.
            serial.emplace_back();
            ids.push_back(id);
            // Folders are not handed to SFML here, so the equal texts below also show that
            // LoadSounds writes no message for them.
            if (!IsFolder(path)) {
                serial.back().loadFromFile(path);
            }
        });
        serialErrors = errors.Text();
    }

    EXPECT_EQ(parallelErrors, serialErrors);
    ASSERT_EQ(parallel.soundBuffers.size(), serial.size());
    for (std::size_t i = 0; i < serial.size(); ++i) {
        const sf::SoundBuffer& a = parallel.soundBuffers[i];
        const sf::SoundBuffer& b = serial[i];
        // std::equal below reads this many samples from b as well, so a difference in length has
        // to end the test first.
        ASSERT_EQ(a.getSampleCount(), b.getSampleCount()) << ids[i];
        EXPECT_EQ(a.getSampleRate(), b.getSampleRate()) << ids[i];
        EXPECT_TRUE(std::equal(a.getSamples(), a.getSamples() + a.getSampleCount(), b.getSamples()))
            << ids[i];
    }
    // Each id is bound to the buffer of its last entry.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // For an id at positions 2 and 7, both rounds end with last = 7.
        std::size_t last = i;
        for (std::size_t j = i; j < ids.size(); ++j) {
            if (ids[j] == ids[i]) {
                last = j;
            }
        }
        // Compares addresses, not samples: the sound must point into the store's own vector, which
        // therefore must not reallocate once sounds are bound.
        EXPECT_EQ(parallel.sounds[ids[i]].getBuffer(), &parallel.soundBuffers[last]) << ids[i];
    }
}

// Most files fail, so several workers report at once through SFML's one error stream. Each
// failure's message must come out whole, once, and in walk order: as loading the files one after
// another gives it.
TEST(ParallelLoad, MessagesOfManyFailingFilesComeOutWholeOnceAndInWalkOrder) {
    const struct {
        const char* folder;
        const char* extension;
        void (*writeGood)(const fs::path&);
        void (*load)(const fs::path& root, const std::string& folder);
        void (*loadOneByOne)(const fs::path& root, const std::string& folder);
    } kinds[] = {
        {"Sprites", ".png", [](const fs::path& p) { WritePng(p, 6, 4, sf::Color::Cyan); },
         [](const fs::path& root, const std::string& folder) {
             std::unordered_map<AssetId, sf::Texture> textures;
             LoadTextures(textures, root, folder);
         },
         [](const fs::path& root, const std::string& folder) {
             std::unordered_map<AssetId, sf::Texture> textures;
             WalkAssetFolder(root, folder, [&](const AssetId& id, const std::string& path) {
                 textures[id].loadFromFile(path);
             });
         }},
        {"Sounds", ".wav", [](const fs::path& p) { WriteSound(p, 300); },
         [](const fs::path& root, const std::string& folder) {
             AudioStore audio;
             LoadSounds(audio, root, folder);
         },
         [](const fs::path& root, const std::string& folder) {
             std::vector<sf::SoundBuffer> buffers;
             WalkAssetFolder(root, folder, [&](const AssetId&, const std::string& path) {
                 buffers.emplace_back().loadFromFile(path);
             });
         }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.folder);
        TempDir dir;
        const std::string folder = std::string(kind.folder) + "/";
        std::set<std::string> good;
        for (std::size_t i = 0; i < 48; ++i) {
            const fs::path path = dir / (folder + "f" + std::to_string(i) + kind.extension);
            // Of the 48 files, 12 fall to each case, so 12 load and 36 fail.
            switch (i % 4) {
                case 0:
                    kind.writeGood(path);
                    good.insert(path.string());
                    break;
                case 1:
                    WriteFile(path, "");
                    break;
                case 2:
                    WriteFile(path, "broken " + std::to_string(i));
                    break;
                default:
                    // Repeats one byte, i * 37 cut to 8 bits: i = 7 gives 259, so 71 bytes of
                    // value 3.
                    WriteFile(path, std::string(64 + i, static_cast<char>(i * 37)));
                    break;
            }
        }

        std::string parallel;
        {
            SfmlErrors errors;
            kind.load(dir.path(), folder);
            parallel = errors.Text();
        }

        // Every failed file is named once, in a line of its own, in walk order.
        std::size_t from = 0;
        std::size_t failed = 0;
        // A failing ASSERT_NE leaves just this call of the lambda, so the walk goes on and failed
        // stays short of 36.
        WalkAssetFolder(dir.path(), folder, [&](const AssetId&, const std::string& path) {
            if (good.count(path) > 0) {
                return;
            }
            const std::string quoted = "\"" + path + "\"";
            // Starting behind the previous match enforces the order: a message that came too early
            // is not found.
            const std::size_t at = parallel.find(quoted, from);
            ASSERT_NE(at, std::string::npos) << path << " not named after offset " << from;
            EXPECT_EQ(parallel.find(quoted, at + 1), std::string::npos) << path << " twice";
            // Searches backwards for the start of the line; the first line has no break before it
            // and begins at 0. Text from another message cut into this line would push "Failed to
            // " away from there.
            const std::size_t lineStart = parallel.rfind('\n', at);
            const std::size_t begin = lineStart == std::string::npos ? 0 : lineStart + 1;
            EXPECT_EQ(parallel.compare(begin, 10, "Failed to "), 0)
                << parallel.substr(begin, parallel.find('\n', at) - begin);
            from = at + quoted.size();
            ++failed;
        });
        EXPECT_EQ(failed, 36u);
        // One line break per failure rules out extra lines, which the search by path would not
        // notice.
        EXPECT_EQ(static_cast<std::size_t>(std::count(parallel.begin(), parallel.end(), '\n')),
                  failed)
            << parallel;
        ASSERT_FALSE(parallel.empty());
        EXPECT_EQ(parallel.back(), '\n');

        // And the whole text is what loading one file after another writes.
        std::string serial;
        {
            SfmlErrors errors;
            kind.loadOneByOne(dir.path(), folder);
            serial = errors.Text();
        }
        EXPECT_EQ(parallel, serial);
    }
}
