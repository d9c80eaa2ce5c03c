#include "tools/check/Glyphs.hpp"

#include <SFML/Config.hpp>
#include <algorithm>
#include <fstream>
#include <iterator>

#include "play/TextLayout.hpp"

namespace {

// The metrics of the SFML the checker is built with.
constexpr GlyphRules kRules =
#if SFML_VERSION_MAJOR == 2 && SFML_VERSION_MINOR < 6
    GlyphRules::kSfml25;
#else
    GlyphRules::kSfml26;
#endif

}  // namespace

GlyphCoverage::GlyphCoverage() : library_(kRules) {}

GlyphCoverage::~GlyphCoverage() = default;

bool GlyphCoverage::Read(const std::string& fontPath) {
    auto [it, added] = read_.try_emplace(fontPath, false);
    if (added) {
        std::ifstream file(fontPath, std::ios::binary);
        std::vector<std::uint8_t> bytes;
        if (file) {
            bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        it->second = file && library_.Add(fontPath, std::move(bytes));
    }
    return it->second;
}

std::vector<sf::Uint32> GlyphCoverage::Missing(const std::string& fontPath,
                                               const sf::String& text) {
    std::vector<sf::Uint32> missing;
    if (!Read(fontPath)) {
        return missing;
    }
    for (sf::Uint32 character : text) {
        if (character == '\n' || character == '\r' || character == '\t') {
            continue;
        }
        if (!library_.Maps(fontPath, character) &&
            std::find(missing.begin(), missing.end(), character) == missing.end()) {
            missing.push_back(character);
        }
    }
    return missing;
}

GlyphPage GlyphCoverage::PageFor(const std::string& fontPath, unsigned characterSize,
                                 const sf::String& text, unsigned largestSide) {
    GlyphPage page;
    if (!Read(fontPath) || characterSize == 0) {
        return page;
    }
    GlyphLibrary::Sized font = library_.At(fontPath, characterSize);
    // sf::Text asks for "x" first, then each character but the blanks, as they come.
    std::vector<sf::Uint32> order{'x'};
    for (sf::Uint32 c : text) {
        if (c != ' ' && c != '\n' && c != '\t' && c != '\r' &&
            std::find(order.begin(), order.end(), c) == order.end()) {
            order.push_back(c);
        }
    }
    // sf::Font's packing: glyphs with 2 pixels of padding all round, in rows 10 % taller than the
    // glyph that opened them; a glyph goes into the first row whose height it fills 70 % to
    // 100 % of and which has room left, else into a new row below, for which the texture
    // doubles while it does not fit.
    struct Row {
        unsigned top, width, height;
    };
    constexpr unsigned kPadding = 2;
    std::vector<Row> rows;
    unsigned side = 128, nextRow = 3;
    for (sf::Uint32 c : order) {
        auto [width, height] = font.PixelSize(c);
        if (width == 0 || height == 0) {
            continue;
        }
        ++page.glyphs;
        width += 2 * kPadding;
        height += 2 * kPadding;
        Row* row = nullptr;
        for (Row& candidate : rows) {
            const float ratio = static_cast<float>(height) / static_cast<float>(candidate.height);
            if (ratio >= 0.7f && ratio <= 1.f && width <= side - candidate.width) {
                row = &candidate;
                break;
            }
        }
        if (row == nullptr) {
            const unsigned rowHeight = height + height / 10;
            while ((nextRow + rowHeight >= side || width >= side) && side * 2 <= largestSide) {
                side *= 2;
            }
            if (nextRow + rowHeight >= side || width >= side) {
                ++page.leftOut;
                continue;
            }
            rows.push_back({nextRow, 0, rowHeight});
            nextRow += rowHeight;
            row = &rows.back();
        }
        row->width += width;
    }
    page.side = side;
    return page;
}

bool GlyphCoverage::TextBounds(const std::string& fontPath, unsigned characterSize,
                               const sf::String& text, FloatRect& bounds) {
    if (!Read(fontPath)) {
        return false;
    }
    GlyphLibrary::Sized font = library_.At(fontPath, characterSize);
    bounds = LayOutText(font, characterSize, text, [](const RasterGlyph&, Vec2f) {});
    return true;
}
