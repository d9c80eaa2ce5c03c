/*
 * Builds an assets folder from a list of installed package files. The list is read into records,
 * each file is sorted by its extension and then by what its header or sound data says, and it gets
 * an id made of kind folder, package and path. Nothing is written until every kind is known to
 * have a file. Then the old tree is removed, the files are copied, and their ids go to the scene
 * writer, so scenes refer only to files that were placed.
 */
#include "bench/RealContent.hpp"

#include <SFML/Audio/InputSoundFile.hpp>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>

#include "assets/MediaFiles.hpp"
#include "bench/PackScenes.hpp"

namespace fs = std::filesystem;

namespace {

enum class Kind { kNone, kImage, kAudio, kFont, kText };

// Decides by extension alone, in any letter case. The lambda takes unsigned char because
// std::tolower is undefined for negative char values other than EOF.
Kind KindOf(const fs::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".gif" || ext == ".bmp" ||
        ext == ".tga") {
        return Kind::kImage;
    }
    if (ext == ".ogg" || ext == ".wav" || ext == ".flac") {
        return Kind::kAudio;
    }
    if (ext == ".ttf" || ext == ".otf") {
        return Kind::kFont;
    }
    if (ext == ".txt" || ext == ".md") {
        return Kind::kText;
    }
    return Kind::kNone;
}

// The package's own data folder: the longest folder every one of its files lies under.
std::map<std::string, fs::path> DataFolders(const std::vector<RealFile>& files) {
    std::map<std::string, fs::path> folders;
    for (const RealFile& file : files) {
        const fs::path folder = fs::path(file.path).parent_path();
        auto [it, added] = folders.emplace(file.package, folder);
        if (!added) {
            // Keeps the leading path parts both folders share: /usr/share/x/images and
            // /usr/share/x/data/sounds give /usr/share/x. Whole parts are compared, so images and
            // images2 do not match. A package with a single file keeps that file's own folder.
            fs::path common;
            auto a = it->second.begin(), b = folder.begin();
            for (; a != it->second.end() && b != folder.end() && *a == *b; ++a, ++b) {
                common /= *a;
            }
            it->second = common;
        }
    }
    return folders;
}

// The package's name without "-data" or "fonts-": a short folder name.
std::string ShortName(std::string package) {
    // Each affix is removed once, at its first place anywhere in the name: "pingus-data" becomes
    // "pingus".
    for (const std::string affix : {"-data", "fonts-"}) {
        if (const std::size_t at = package.find(affix); at != std::string::npos) {
            package.erase(at, affix.size());
        }
    }
    return package;
}

std::string WithoutExtension(const fs::path& relative) {
    fs::path id = relative;
    // Only the last extension goes, so "a/b.tar.gz" becomes "a/b.tar". The generic form keeps
    // forward slashes in ids on every platform.
    id.replace_extension();
    return id.generic_string();
}

struct Placed {
    fs::path from;
    std::string id;  // kind folder, package, path below its data folder; no extension
    // Kept apart from the id because the scene writer gets ids without it, while the copy needs it
    // for the file name.
    std::string extension;
};

}  // namespace

std::vector<RealFile> ReadRealFileList(const fs::path& list) {
    std::ifstream in(list);
    if (!in) {
        throw std::runtime_error("cannot read " + list.string());
    }
    std::vector<RealFile> files;
    for (std::string line; std::getline(in, line);) {
        const std::size_t tab = line.find('\t');
        // Lines without a tab, blank ones among them, are skipped.
        if (tab == std::string::npos) {
            continue;
        }
        const std::size_t tab2 = line.find('\t', tab + 1);
        // Without a second tab tab2 is npos, so the length is still huge and substr stops at the
        // end of the line: the whole rest is the path.
        files.push_back({line.substr(0, tab), line.substr(tab + 1, tab2 - tab - 1),
                         tab2 == std::string::npos ? "" : line.substr(tab2 + 1)});
    }
    return files;
}

void MakeRealContent(const fs::path& assets, const std::vector<RealFile>& files,
                     std::size_t scenes) {
    // Needs the whole list first: a package's common folder can still shrink with its last file,
    // and every id is relative to it.
    const std::map<std::string, fs::path> dataFolders = DataFolders(files);
    std::vector<Placed> sprites, backgrounds, sounds, tracks, fonts;
    std::map<std::string, std::vector<Placed>> texts;  // by language
    std::vector<std::string> languageOrder;
    std::uint64_t loadingPixels = 0, imagePixels = 0;
    std::size_t jpegs = 0;
    std::vector<unsigned> spriteSides;
    for (const RealFile& file : files) {
        const fs::path from = file.path;
        const std::string below =
            WithoutExtension(from.lexically_relative(dataFolders.at(file.package)));
        const std::string owner = ShortName(file.package);
        Placed placed{from, owner + "/" + below, from.extension().string()};
        switch (KindOf(from)) {
            case Kind::kNone:
                break;
            case Kind::kImage: {
                const ImageClaim header = ReadImageClaim(from.string());
                // An image whose header gives no format or a zero side is left out, which also
                // keeps the division below from a zero height.
                if (header.format.empty() || header.width == 0 || header.height == 0) {
                    break;
                }
                const double aspect =
                    static_cast<double>(header.width) / static_cast<double>(header.height);
                // 800 x 600 (1.33) and 1920 x 1080 (1.78) are screens; 2560 x 1080 (2.37) is too
                // wide and becomes a sprite.
                const bool screen =
                    header.width >= 640 && header.height >= 400 && aspect >= 1.2 && aspect <= 1.8;
                imagePixels += header.width * header.height;
                if (header.format == "JPEG") {
                    ++jpegs;
                }
                if (!screen) {
                    placed.id = "Sprites/" + placed.id;
                    sprites.push_back(placed);
                    // One entry per sprite, so this list is empty only when sprites is.
                    spriteSides.push_back(
                        static_cast<unsigned>(std::max(header.width, header.height)));
                    break;
                }
                placed.id = "Backgrounds/" + placed.id;
                backgrounds.push_back(placed);
                const std::uint64_t pixels = header.width * header.height;
                // The limit is on the pixel count, not on each side: 1600 x 1200 is 1,920,000
                // pixels and passes under 2,073,600.
                if (header.format == "PNG" && pixels <= 1920u * 1080u && pixels > loadingPixels) {
                    loadingPixels = pixels;
                }
                break;
            }
            case Kind::kAudio: {
                sf::InputSoundFile sound;
                if (!sound.openFromFile(file.path) || sound.getSampleCount() == 0) {
                    break;
                }
                const bool track = sound.getDuration().asSeconds() >= 30.f;
                placed.id = (track ? "Music/" : "Sounds/") + placed.id;
                (track ? tracks : sounds).push_back(placed);
                break;
            }
            case Kind::kFont:
                // Fonts take only their file name, without the folders below the data folder.
                placed.id = "Fonts/" + owner + "/" + from.stem().string();
                fonts.push_back(placed);
                break;
            case Kind::kText: {
                // Only the texts chosen for their language: other text files are a game's own.
                const std::string& language = file.language;
                if (language.empty()) {
                    break;
                }
                // Must come before texts[language] below, which creates the entry; each language
                // thus enters the order once. Languages other than English keep the order of the
                // list.
                if (texts.find(language) == texts.end()) {
                    // English first, as the mixed pack's: the main menu's language.
                    languageOrder.insert(
                        language == "en" ? languageOrder.begin() : languageOrder.end(), language);
                }
                placed.id = "Text/" + language + "/" + owner + "/" + below;
                texts[language].push_back(placed);
                break;
            }
        }
    }
    // The loading image: the largest PNG background up to 1920 x 1080, found again by its size.
    for (Placed& background : backgrounds) {
        const ImageClaim header = ReadImageClaim(background.from.string());
        if (header.format == "PNG" && header.width * header.height == loadingPixels) {
            background.id = "Backgrounds/loading";
            // The format came from the header, so the file's own extension may differ, if only in
            // case.
            background.extension = ".png";
            break;
        }
    }
    // Stands before remove_all, so a list lacking a kind leaves the existing tree untouched. Later
    // code relies on it too: the statistics index spriteSides, which must not be empty.
    if (sprites.empty() || backgrounds.empty() || sounds.empty() || tracks.empty() ||
        fonts.empty() || texts.empty() || loadingPixels == 0) {
        throw std::runtime_error(
            "the packages give no sprite, background (with a PNG for the loading image), sound, "
            "track, font or text");
    }

    // Deletes the whole folder, so no source file may lie inside it.
    fs::remove_all(assets);
    PackAssets pack;
    // Copies one kind and records its ids in list order. When two files share id and extension,
    // the later copy replaces the earlier and the id is listed twice.
    auto place = [&assets](const std::vector<Placed>& kind, std::vector<std::string>& ids) {
        for (const Placed& file : kind) {
            const fs::path to = assets / (file.id + file.extension);
            fs::create_directories(to.parent_path());
            fs::copy_file(file.from, to, fs::copy_options::overwrite_existing);
            ids.push_back(file.id);
        }
    };
    place(sprites, pack.sprites);
    place(backgrounds, pack.backgrounds);
    place(sounds, pack.sounds);
    place(tracks, pack.tracks);
    place(fonts, pack.fonts);
    // Labels: the first words of the language's first text.
    for (const std::string& language : languageOrder) {
        PackLanguage words;
        place(texts[language], words.texts);
        // Every language in languageOrder has at least one text, so front() is valid. Words are
        // split at white space.
        std::ifstream first(texts[language].front().from);
        for (std::string word; words.labels.size() < 4 && first >> word;) {
            words.labels.push_back(word);
        }
        // Fills up to four labels with the language code: a "de" text holding only "Neues Spiel"
        // gives Neues, Spiel, de, de.
        while (words.labels.size() < 4) {
            words.labels.push_back(language);
        }
        pack.languages.push_back(words);
    }
    fs::create_directories(assets / "Scenes");
    WritePackScenes(assets, pack, scenes);

    std::size_t textCount = 0;
    for (const auto& language : pack.languages) {
        textCount += language.texts.size();
    }
    // Sorted so that an index is a rank: with 10 sprites the median is entry 5 and the 90 % mark
    // entry 9. Both indexes stay below the size for any count from 1 up.
    std::sort(spriteSides.begin(), spriteSides.end());
    std::clog << "real content: " << sprites.size() + backgrounds.size() << " images ("
              << sprites.size() << " sprites, " << backgrounds.size() << " backgrounds, " << jpegs
              << " JPEG), " << static_cast<double>(imagePixels) / 1e6
              << " MP; sprites' longer side: median " << spriteSides[spriteSides.size() / 2]
              << " px, 90 % under " << spriteSides[spriteSides.size() * 9 / 10] << " px; "
              << sounds.size() << " sounds, " << tracks.size() << " tracks, " << fonts.size()
              << " fonts, " << textCount << " texts in " << pack.languages.size() << " languages, "
              << scenes << " scenes\n";
}
