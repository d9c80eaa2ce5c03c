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

// About normally distributed, mean 0 and deviation 1: the sum of four uniform draws.
float Normal(Rng& rng) {
    float sum = 0;
    for (int i = 0; i < 4; ++i) {
        sum += rng.Real(0.f, 1.f);
    }
    return (sum - 2.f) / 0.57735f;
}

// Shuffled in place, by the generator's own sequence.
template <typename T>
void Shuffle(std::vector<T>& items, std::uint64_t seed) {
    Rng rng(seed);
    for (std::size_t i = items.size(); i > 1; --i) {
        std::swap(items[i - 1], items[static_cast<std::size_t>(rng.Next() % i)]);
    }
}

struct Counts {
    std::size_t sprites, sheets, jpegSprites, pngBackgrounds, jpegBackgrounds;
    std::size_t rgbSprites, greyAlpha, grey1, palette2, palette4, palette8, interlaced;
    std::size_t sounds, tracks, fonts, textsPerLanguage, scenes;
    float trackSeconds;
};

const char* const kSets[] = {"characters", "creatures", "items", "tiles",  "ui",
                             "effects",    "portraits", "props", "plants", "buildings"};

std::vector<PictureFile> PlanPictures(const Counts& counts) {
    std::vector<PictureFile> pictures;
    // Sprites: the forms in their shares, shuffled among sizes and folders.
    std::vector<PngForm> forms;
    auto add = [&forms](PngForm form, std::size_t n) { forms.insert(forms.end(), n, form); };
    add(PngForm::kRgb, counts.rgbSprites);
    add(PngForm::kGreyAlpha, counts.greyAlpha);
    add(PngForm::kGrey1, counts.grey1);
    add(PngForm::kPalette2, counts.palette2);
    add(PngForm::kPalette4, counts.palette4);
    add(PngForm::kPalette, counts.palette8);
    add(PngForm::kRgba, counts.sprites - std::min(counts.sprites, forms.size()));
    Shuffle(forms, 11);
    Rng sizes(12);
    for (std::size_t i = 0; i < counts.sprites; ++i) {
        const float side = 57.f * std::exp(0.85f * Normal(sizes));
        const float aspect = std::exp(0.3f * Normal(sizes));
        auto clampSide = [](float v) { return static_cast<unsigned>(std::clamp(v, 6.f, 512.f)); };
        const std::string set = kSets[i % std::size(kSets)];
        pictures.push_back({"Sprites/" + set + "/" + set.substr(0, 4) + "_" + Num(i, 4),
                            clampSide(side * std::sqrt(aspect)),
                            clampSide(side / std::sqrt(aspect)), Format::kPng, forms[i], false,
                            true});
    }
    // Sprite sheets, the largest 4.4 MP.
    Rng sheets(13);
    for (std::size_t i = 0; i < counts.sheets; ++i) {
        const unsigned w = i == 0 ? 2100 : static_cast<unsigned>(sheets.Int(256, 1024));
        const unsigned h = i == 0 ? 2096 : static_cast<unsigned>(sheets.Int(128, 768));
        pictures.push_back({"Sprites/sheets/sheet_" + Num(i, 3), w, h, Format::kPng,
                            i % 5 == 4 ? PngForm::kPalette : PngForm::kRgba, false, true});
    }
    for (std::size_t i = 0; i < counts.jpegSprites; ++i) {
        const auto side = static_cast<unsigned>(64 + sizes.Int(0, 192));
        pictures.push_back({"Sprites/photos/photo_" + Num(i, 3), side, side * 3 / 4, Format::kJpeg,
                            PngForm::kRgb, false, true});
    }
    // Backgrounds at the sizes games draw them, the loading image first.
    const struct {
        unsigned w, h;
        std::size_t share;  // of every 25
    } screens[] = {{1920, 1080, 1}, {1280, 720, 3}, {1024, 768, 3},
                   {800, 600, 5},   {640, 360, 7},  {480, 270, 6}};
    const std::size_t backgrounds = counts.pngBackgrounds + counts.jpegBackgrounds;
    for (std::size_t i = 0; i < backgrounds; ++i) {
        std::size_t slot = i % 25, s = 0;
        while (slot >= screens[s].share) {
            slot -= screens[s].share;
            ++s;
        }
        const bool jpeg = i >= counts.pngBackgrounds;
        pictures.push_back({i == 0 ? "Backgrounds/loading" : "Backgrounds/scene_" + Num(i, 3),
                            screens[s].w, screens[s].h, jpeg ? Format::kJpeg : Format::kPng,
                            PngForm::kRgb, false, false});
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
    const sf::Image image = MakePicture(p.width, p.height, seed, p.sprite ? 4.f : 6.f, p.sprite);
    if (p.format == Format::kJpeg) {
        WriteProgressiveJpeg(assets / (p.id + ".jpg"), image, 85);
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
    const Counts counts = tiny ? Counts{24, 1, 1, 2, 1, 1, 1, 1, 1, 1, 2, 2, 3, 2, 2, 1, 4, 0.5f}
                               : Counts{3400, 20,  28, 120, 30, 60, 60, 24,  20,
                                        143,  600, 19, 89,  51, 10, 30, 200, 4.f};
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
    for (std::size_t i = 0; i < counts.sounds; ++i) {
        sounds.push_back("Sounds/" + std::string(i % 2 == 0 ? "ui/" : "world/") + "sound_" +
                         Num(i, 2));
    }
    ParallelFor(counts.tracks + counts.sounds, [&](std::size_t i) {
        if (i < counts.tracks) {
            SaveSound(assets / (tracks[i] + ".ogg"),
                      counts.trackSeconds + static_cast<float>(i % 4), 2, 60000 + i);
        } else {
            const std::size_t k = i - counts.tracks;
            SaveSound(assets / (sounds[k] + (k % 3 == 0 ? ".ogg" : ".wav")),
                      0.1f + 0.1f * static_cast<float>(k % 14), k % 4 == 3 ? 2 : 1, 61000 + k);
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
