#include "bench/MixedPack.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "bench/Content.hpp"
#include "bench/ImageFiles.hpp"
#include "bench/PackScenes.hpp"

namespace fs = std::filesystem;
namespace {

enum class Format { kPng, kJpeg };

struct PictureFile {
    std::string id;  // without extension
    unsigned width, height;
    Format format;
    PngForm form;
    bool interlaced;
    bool sprite;
};

// Shuffled in place, by the generator's own sequence.
template <typename T>
void Shuffle(std::vector<T>& items, std::uint64_t seed) {
    Rng rng(seed);
    for (std::size_t i = items.size(); i > 1; --i) {
        std::swap(items[i - 1], items[static_cast<std::size_t>(rng.Next() % i)]);
    }
}

// Sprites by size, as in a real-content tree of ten games' packaged art (bench/real-content.sh):
// how many have a geometric-mean side in [from, to). Most are small, but the few large sheets
// and tile sets (1 % over a megapixel) hold a third of the pixels, and the pixels are what
// decoding, and above all making textures, cost. Three are atlases of 2048 x 2048, each more
// than the loaders' budget of decoded pixels in flight.
struct SizeBand {
    std::size_t count;
    float from, to;
};
constexpr SizeBand kSpriteSizes[] = {{531, 6, 32},     {1275, 32, 64},  {921, 64, 128},
                                     {578, 128, 256},  {380, 256, 362}, {68, 512, 724},
                                     {33, 1024, 1300}, {3, 2048, 2049}};

// Sprites by form, in the same tree's shares of every 3,789 (the rest 8-bit RGBA).
struct FormShare {
    PngForm form;
    std::size_t count;
};
constexpr FormShare kSpriteForms[] = {{PngForm::kPalette, 997}, {PngForm::kRgba16, 162},
                                      {PngForm::kRgb, 125},     {PngForm::kGreyAlpha, 53},
                                      {PngForm::kPalette4, 22}, {PngForm::kPalette2, 16},
                                      {PngForm::kGrey1, 13}};

// Backgrounds by size and form, as in the same tree: half baseline JPEGs of 1280 x 1024 and
// 800 x 600, PNGs of 640 x 480 to 1920 x 1280. The first is the loading image.
struct BackgroundBand {
    std::size_t count;
    unsigned width, height;
    Format format;
    PngForm form;
};
constexpr BackgroundBand kBackgrounds[] = {
    {1, 1920, 1080, Format::kPng, PngForm::kRgb},  {26, 1280, 1024, Format::kJpeg, PngForm::kRgb},
    {14, 640, 480, Format::kPng, PngForm::kRgba},  {8, 1024, 768, Format::kPng, PngForm::kPalette},
    {8, 800, 600, Format::kJpeg, PngForm::kRgb},   {10, 880, 620, Format::kPng, PngForm::kRgb},
    {1, 1920, 1200, Format::kJpeg, PngForm::kRgb}, {1, 1920, 1280, Format::kPng, PngForm::kRgba},
    {3, 1024, 768, Format::kPng, PngForm::kRgba16}};

struct Counts {
    std::size_t scale;  // 1 in so many of each band and form; 1: the whole pack
    std::size_t jpegSprites, interlaced, oggSounds, wavSounds, tracks, fonts, textsPerLanguage,
        scenes;
    float trackSeconds;
};

const char* const kSets[] = {"characters", "creatures", "items", "tiles",  "ui",
                             "effects",    "portraits", "props", "plants", "buildings"};

std::vector<PictureFile> PlanPictures(const Counts& counts) {
    auto scaled = [&counts](std::size_t n) { return (n + counts.scale - 1) / counts.scale; };
    // Sprites: the sizes of each band, log-uniform within it, with an aspect ratio; the forms in
    // their shares, shuffled among sizes and folders.
    Rng sizes(12);
    std::vector<std::pair<unsigned, unsigned>> spriteSizes;
    std::vector<bool> sheets;  // the two largest bands: sheets and tile sets
    for (const SizeBand& band : kSpriteSizes) {
        for (std::size_t i = 0; i < scaled(band.count); ++i) {
            sheets.push_back(band.from >= 512);
            const float side = band.from * std::pow(band.to / band.from, sizes.Real(0.f, 1.f));
            // Atlases are square.
            const float aspect =
                band.from >= 2048 ? (sizes.Next(), 1.f) : std::exp(sizes.Real(-0.5f, 0.5f));
            auto clampSide = [](float v) {
                return static_cast<unsigned>(std::clamp(v, 4.f, 2048.f));
            };
            spriteSizes.emplace_back(clampSide(side * std::sqrt(aspect)),
                                     clampSide(side / std::sqrt(aspect)));
        }
    }
    std::vector<std::size_t> order(spriteSizes.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    Shuffle(order, 14);
    std::vector<PngForm> forms;
    for (const FormShare& share : kSpriteForms) {
        forms.insert(forms.end(), scaled(share.count), share.form);
    }
    forms.resize(std::max(forms.size(), spriteSizes.size()), PngForm::kRgba);
    Shuffle(forms, 11);
    std::vector<PictureFile> pictures;
    std::size_t sheetCount = 0;
    for (std::size_t i = 0; i < spriteSizes.size(); ++i) {
        const std::string set = kSets[i % std::size(kSets)];
        const bool jpeg = i < counts.jpegSprites;
        const std::size_t k = order[i];
        // Sheets as packaged: half of them palette images, the rest RGBA.
        const PngForm form =
            sheets[k] ? (sheetCount++ % 2 == 0 ? PngForm::kPalette : PngForm::kRgba) : forms[i];
        pictures.push_back({jpeg ? "Sprites/photos/photo_" + Num(i, 3)
                                 : "Sprites/" + set + "/" + set.substr(0, 4) + "_" + Num(i, 4),
                            spriteSizes[k].first, spriteSizes[k].second,
                            jpeg ? Format::kJpeg : Format::kPng, form, false, true});
    }
    for (const BackgroundBand& band : kBackgrounds) {
        for (std::size_t i = 0; i < scaled(band.count); ++i) {
            const std::size_t n = pictures.size() - spriteSizes.size();
            pictures.push_back({n == 0 ? "Backgrounds/loading" : "Backgrounds/scene_" + Num(n, 3),
                                band.width, band.height, band.format, band.form, false, false});
        }
    }
    // A few PNGs interlaced, spread over forms and sizes.
    std::vector<std::size_t> pngs;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (pictures[i].format == Format::kPng) {
            pngs.push_back(i);
        }
    }
    for (std::size_t k = 0; k < counts.interlaced && !pngs.empty(); ++k) {
        pictures[pngs[(k * 7919 + 3) % pngs.size()]].interlaced = true;
    }
    return pictures;
}

void WritePicture(const fs::path& assets, const PictureFile& p, std::uint64_t seed) {
    // Flat around the figures, grain on them: packaged art compresses to 0.2 to 0.5 bytes a
    // pixel, where noise all over made 1. Quantised to a palette, fine grain would flatten to
    // nothing: palette sprites get a coarser one.
    const bool palette =
        p.form == PngForm::kPalette || p.form == PngForm::kPalette4 || p.form == PngForm::kPalette2;
    // Large RGBA sheets are layers of scenery, flatter still.
    const bool layer = std::size_t{p.width} * p.height > 512 * 512;
    const float grain = !p.sprite ? 2.f : (palette ? 32.f : (layer ? 0.f : 1.f));
    const sf::Image image = MakePicture(p.width, p.height, seed, 0.f, p.sprite, grain);
    if (p.format == Format::kJpeg) {
        WriteJpeg(assets / (p.id + ".jpg"), image, 85, false);
    } else {
        WritePng(assets / (p.id + ".png"), image, p.form, p.interlaced);
    }
}

// Words of ten languages, so texts carry their letters.
const char* const kLanguages[][7] = {
    {"en", "the", "moor", "lantern", "road", "mist", "keeper"},
    {"fr", "la", "lande", "café", "forêt", "été", "brume"},
    {"de", "die", "Straße", "Mühle", "Nebel", "Brücke", "schön"},
    {"es", "el", "señor", "año", "niebla", "camino", "farol"},
    {"it", "il", "città", "nebbia", "perché", "lanterna", "sentiero"},
    {"pt", "o", "nevoeiro", "coração", "estrada", "lâmpada", "não"},
    {"pl", "mgła", "droga", "łąka", "źródło", "świeca", "żółty"},
    {"ru", "туман", "дорога", "фонарь", "поле", "старый", "река"},
    {"el", "ομίχλη", "δρόμος", "φανάρι", "πέτρα", "νύχτα", "ποτάμι"},
    {"sv", "dimma", "väg", "lykta", "älv", "hög", "björk"},
};

std::string Words(std::size_t language, std::uint64_t seed, std::size_t count) {
    Rng rng(seed);
    std::string text;
    for (std::size_t w = 0; w < count; ++w) {
        text += kLanguages[language][1 + rng.Int(0, 5)];
        text += (w % 11 == 10) ? ".\n" : " ";
    }
    return text;
}

}  // namespace

void MakeMixedPack(const fs::path& assets, const fs::path& font, bool tiny) {
    const Counts counts = tiny ? Counts{150, 1, 1, 2, 1, 1, 2, 1, 4, 0.5f}
                               : Counts{1, 33, 21, 100, 45, 51, 10, 30, 200, 4.f};
    MakeKindFolders(assets, font);
    const std::vector<PictureFile> pictures = PlanPictures(counts);
    // Largest first, so that no core is left with one large picture at the end.
    std::vector<std::size_t> order(pictures.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::size_t{pictures[a].width} * pictures[a].height >
               std::size_t{pictures[b].width} * pictures[b].height;
    });
    ParallelFor(order.size(),
                [&](std::size_t k) { WritePicture(assets, pictures[order[k]], 50000 + order[k]); });

    std::vector<std::string> tracks, sounds;
    for (std::size_t i = 0; i < counts.tracks; ++i) {
        tracks.push_back("Music/" + std::string(i % 3 == 0 ? "ambient/" : "themes/") + "track_" +
                         Num(i, 2));
    }
    const std::size_t soundCount = counts.oggSounds + counts.wavSounds;
    for (std::size_t i = 0; i < soundCount; ++i) {
        sounds.push_back("Sounds/" + std::string(i % 2 == 0 ? "ui/" : "world/") + "sound_" +
                         Num(i, 3));
    }
    // Sounds as packaged: most OGG, 0.3 to 4.4 s, a third of them stereo (decoding them is most
    // of what sounds cost); the rest short WAV clicks.
    ParallelFor(counts.tracks + soundCount, [&](std::size_t i) {
        if (i < counts.tracks) {
            SaveSound(assets / (tracks[i] + ".ogg"),
                      counts.trackSeconds + static_cast<float>(i % 4), 2, 60000 + i);
        } else if (const std::size_t k = i - counts.tracks; k < counts.oggSounds) {
            SaveSound(assets / (sounds[k] + ".ogg"), 0.3f + 0.37f * static_cast<float>(k % 12),
                      k % 3 == 2 ? 2 : 1, 61000 + k);
        } else {
            SaveSound(assets / (sounds[k] + ".wav"), 0.1f + 0.1f * static_cast<float>(k % 14),
                      k % 4 == 3 ? 2 : 1, 61000 + k);
        }
    });
    std::vector<std::string> fonts = {"Fonts/Roboto-Regular"};
    for (std::size_t i = 1; i < counts.fonts; ++i) {
        fonts.push_back("Fonts/languages/" + std::string(kLanguages[i % std::size(kLanguages)][0]));
        fs::create_directories((assets / fonts.back()).parent_path());
        fs::copy_file(font, assets / (fonts.back() + ".ttf"), fs::copy_options::overwrite_existing);
    }
    std::vector<std::vector<std::string>> texts(std::size(kLanguages));
    for (std::size_t language = 0; language < std::size(kLanguages); ++language) {
        for (std::size_t t = 0; t < counts.textsPerLanguage; ++t) {
            const std::string id =
                "Text/" + std::string(kLanguages[language][0]) + "/story_" + Num(t, 3);
            SaveText(assets / (id + ".md"),
                     Words(language, 80000 + language * 1000 + t, 40 + t % 60));
            texts[language].push_back(id);
        }
    }
    PackAssets pack{{}, {}, tracks, sounds, fonts, {}};
    for (const PictureFile& p : pictures) {
        (p.sprite ? pack.sprites : pack.backgrounds).push_back(p.id);
    }
    for (std::size_t language = 0; language < std::size(kLanguages); ++language) {
        pack.languages.push_back({texts[language], {}});
        for (int b = 0; b < 4; ++b) {
            pack.languages.back().labels.push_back(kLanguages[language][1 + b]);
        }
    }
    WritePackScenes(assets, pack, counts.scenes);

    if (!tiny) {
        std::vector<std::size_t> sides;
        double megapixels = 0;
        for (const PictureFile& p : pictures) {
            megapixels += p.width * static_cast<double>(p.height) / 1e6;
            if (p.sprite) {
                sides.push_back(std::max(p.width, p.height));
            }
        }
        std::sort(sides.begin(), sides.end());
        std::clog << "mixed pack: " << pictures.size() << " images, " << megapixels
                  << " MP; sprites' longer side: median " << sides[sides.size() / 2]
                  << " px, 90 % under " << sides[sides.size() * 9 / 10] << " px\n";
    }
}
