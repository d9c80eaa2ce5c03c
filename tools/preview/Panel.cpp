/*
 * Draws the preview's findings over the game: a box of errors, or of all findings when the list is
 * on, a strip for the notice and a status line that counts the warnings. Show takes in the
 * findings and counts the errors, and Draw reads both each time it is called. Draw works from the
 * bottom up, as the notice's height decides how far down the box may reach. Wrap breaks the text
 * of both the box and the notice into lines that fit.
 */
#include "tools/preview/Panel.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <algorithm>
#include <sstream>

#include "content/Files.hpp"
#include "scenes/FixedNames.hpp"
#include "scenes/Utf8.hpp"

// Declared outside the unnamed namespace, which would give them internal linkage and cut them off
// from their definition elsewhere.
extern const unsigned char kPanelFont[];
extern const std::size_t kPanelFont_size;

namespace {

constexpr unsigned kTitleSize = 20;
constexpr unsigned kBodySize = 16;
constexpr float kMargin = 40.f;
constexpr float kPadding = 16.f;
// Draw's warnings line has this height, and the notice and the box are both placed above it.
constexpr float kStatusHeight = 30.f;

// Alpha 240 of 255: nearly opaque, so the text reads well over any scene.
const sf::Color kBacking(12, 12, 16, 240);
const sf::Color kErrorColour(255, 175, 170);
const sf::Color kWarningColour(255, 215, 120);
const sf::Color kBorderColour(220, 60, 60);
const sf::Color kListBorderColour(170, 170, 170);

// sf::Text keeps a pointer to the font, not a copy, so the font must outlive the returned text.
sf::Text Line(const sf::Font& font, const sf::String& line, unsigned size, sf::Color colour) {
    sf::Text text(line, font, size);
    text.setFillColor(colour);
    return text;
}

std::string Plural(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

Panel::Panel() {
    // SFML goes on reading from this memory while the font is in use, so the bytes must stay in
    // place; a global array does.
    font_.loadFromMemory(kPanelFont, kPanelFont_size);
}

// Shortens file names to start at the root's own folder: with root /work/moor/Assets,
// /work/moor/Assets/a.json shows as Assets/a.json. Names outside the root's parent, and all names
// when the root has no parent part, stay as they are.
void Panel::Show(std::vector<Finding> findings, const std::filesystem::path& root) {
    const std::string base = PathString(root.lexically_normal().parent_path());
    for (Finding& finding : findings) {
        // The slash is part of the match, so that /work/moor does not claim a file in /work/moor2.
        if (!base.empty() && finding.file.rfind(base + "/", 0) == 0) {
            finding.file = finding.file.substr(base.size() + 1);
        }
    }
    findings_ = std::move(findings);
    // Counted from findings_, since the parameter has been moved from. The two must change
    // together: Draw takes the warnings to be findings_.size() less errors_.
    errors_ = static_cast<std::size_t>(
        std::count_if(findings_.begin(), findings_.end(),
                      [](const Finding& f) { return f.severity == Severity::kError; }));
}

// Fills each line with as many words as fit, measured in the real font and size. Runs of spaces
// shrink to one, and empty text gives no lines. If five characters fit, "ab cd efghijk" becomes
// "ab cd", "efghi" and "jk".
std::vector<sf::String> Panel::Wrap(const std::string& utf8, float width, unsigned size) const {
    auto fits = [&](const sf::String& candidate) {
        return Line(font_, candidate, size, sf::Color::White).getLocalBounds().width <= width;
    };
    // File names and messages may hold any bytes: decoded as the game decodes its texts, each
    // byte that is not UTF-8 one U+FFFD, and cut between characters, never inside one.
    const std::u32string decoded = DecodeUtf8(utf8);
    const sf::String text = sf::String::fromUtf32(decoded.begin(), decoded.end());
    std::vector<sf::String> lines;
    sf::String line;
    for (std::size_t at = 0; at < text.getSize();) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.getSize() && text[end] != ' ') {
            ++end;
        }
        sf::String word = text.substring(at, end - at);
        at = end;
        sf::String joined = line;
        if (!joined.isEmpty()) {
            joined += ' ';
        }
        joined += word;
        if (fits(joined)) {
            line = joined;
            continue;
        }
        // The finished line goes out before the word is looked at alone, which keeps the order
        // when the word itself must be cut.
        if (!line.isEmpty()) {
            lines.push_back(line);
            line.clear();
        }
        // A word wider than the line (a long path) is cut where it must be.
        while (!fits(word)) {
            // The whole word is known not to fit, so the search starts one character shorter and
            // goes down; the first prefix that fits is the longest.
            std::size_t cut = word.getSize() - 1;
            while (cut > 1 && !fits(word.substring(0, cut))) {
                --cut;
            }
            lines.push_back(word.substring(0, cut));
            word = word.substring(cut);
        }
        // What is left of the word opens the next line, and later words may still join it.
        line = word;
    }
    if (!line.isEmpty()) {
        lines.push_back(line);
    }
    return lines;
}

// Collects all lines before drawing anything: the box's height depends on their number, and the
// box must be drawn first to lie beneath the text.
void Panel::DrawBox(sf::RenderTarget& target, const std::string& title,
                    const std::vector<const Finding*>& shown, float bottom) const {
    const float width = static_cast<float>(kWindowWidth) - 2.f * kMargin;
    const float textWidth = width - 2.f * kPadding;
    const float titleHeight = font_.getLineSpacing(kTitleSize) + 8.f;
    const float lineHeight = font_.getLineSpacing(kBodySize);
    // Whole body lines that fit between the title and bottom; the cast drops the fraction, so 410
    // pixels at 20 a line make 20 lines.
    const auto room =
        static_cast<std::size_t>((bottom - kMargin - 2.f * kPadding - titleHeight) / lineHeight);

    std::vector<std::pair<sf::String, sf::Color>> lines;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const Finding& finding = *shown[i];
        const sf::Color colour =
            finding.severity == Severity::kError ? kErrorColour : kWarningColour;
        const std::vector<sf::String> wrapped = Wrap(FormatFinding(finding), textWidth, kBodySize);
        // A finding is shown whole or not at all. The closing line counts findings, not lines, and
        // includes the one that did not fit: stopping at i = 3 of 10 says 7 more.
        if (lines.size() + wrapped.size() > room) {
            lines.emplace_back("... and " + std::to_string(shown.size() - i) +
                                   " more (vaelmoor-check lists them all)",
                               sf::Color::White);
            break;
        }
        for (const sf::String& part : wrapped) {
            lines.emplace_back(part, colour);
        }
    }

    const float height =
        2.f * kPadding + titleHeight + static_cast<float>(lines.size()) * lineHeight;
    sf::RectangleShape box({width, height});
    box.setPosition(kMargin, kMargin);
    box.setFillColor(kBacking);
    box.setOutlineThickness(2.f);
    // Red as soon as there is one error, even when the list shows warnings beside it.
    box.setOutlineColor(errors_ > 0 ? kBorderColour : kListBorderColour);
    target.draw(box);

    const std::u32string decodedTitle = DecodeUtf8(title);
    sf::Text heading = Line(font_, sf::String::fromUtf32(decodedTitle.begin(), decodedTitle.end()),
                            kTitleSize, errors_ > 0 ? kErrorColour : sf::Color::White);
    heading.setPosition(kMargin + kPadding, kMargin + kPadding);
    target.draw(heading);
    float y = kMargin + kPadding + titleHeight;
    for (const auto& [text, colour] : lines) {
        sf::Text line = Line(font_, text, kBodySize, colour);
        line.setPosition(kMargin + kPadding, y);
        target.draw(line);
        y += lineHeight;
    }
}

// The notice, in a strip of its own just above the warnings' line. Returns the strip's height.
float Panel::DrawNotice(sf::RenderTarget& target) const {
    // No notice takes no height, so the box may reach down to the status line's place.
    if (notice_.empty()) {
        return 0.f;
    }
    const float lineHeight = font_.getLineSpacing(kBodySize);
    // The text starts half a margin from the left, so a full margin less leaves the same gap on
    // the right.
    const std::vector<sf::String> lines =
        Wrap(notice_, static_cast<float>(kWindowWidth) - kMargin, kBodySize);
    const float height = static_cast<float>(lines.size()) * lineHeight + kPadding;
    // The status line's place stays free even when there are no warnings, so the notice does not
    // jump as they come and go.
    const float top = static_cast<float>(kWindowHeight) - kStatusHeight - height;
    sf::RectangleShape strip({static_cast<float>(kWindowWidth), height});
    strip.setPosition(0.f, top);
    strip.setFillColor(kBacking);
    target.draw(strip);
    float y = top + kPadding / 2.f;
    for (const sf::String& text : lines) {
        sf::Text line = Line(font_, text, kBodySize, kWarningColour);
        line.setPosition(kMargin / 2.f, y);
        target.draw(line);
        y += lineHeight;
    }
    return height;
}

// Errors are shown whether or not the list is on; warnings join them only when it is. With neither
// errors nor the list, only the notice and the status line can appear.
void Panel::Draw(sf::RenderTarget& target) const {
    const float noticeHeight = DrawNotice(target);
    // Pointers into findings_, good for this call only: the next Show replaces the vector.
    std::vector<const Finding*> shown;
    for (const Finding& finding : findings_) {
        if (list_ || finding.severity == Severity::kError) {
            shown.push_back(&finding);
        }
    }
    if (errors_ > 0 || (list_ && !shown.empty())) {
        const std::string title =
            errors_ > 0 ? Plural(errors_, "error", "errors") + " would stop the game. What " +
                              (errors_ == 1 ? "it is" : "they are") +
                              " about stays as last loaded until the file is fixed."
                        : "Every finding (F1 hides them)";
        // The box ends at least 10 pixels above the notice, or above the status line's place when
        // there is none.
        DrawBox(target, title, shown,
                static_cast<float>(kWindowHeight) - kStatusHeight - noticeHeight - 10.f);
    }
    // Cannot wrap below zero, as errors_ counts a part of these same findings.
    const std::size_t warnings = findings_.size() - errors_;
    if (warnings == 0) {
        return;
    }
    const float top = static_cast<float>(kWindowHeight) - kStatusHeight;
    sf::RectangleShape strip({static_cast<float>(kWindowWidth), kStatusHeight});
    strip.setPosition(0.f, top);
    strip.setFillColor(kBacking);
    target.draw(strip);
    sf::Text status = Line(font_,
                           Plural(warnings, "warning", "warnings") +
                               (list_ ? ": F1 hides the list" : ": F1 lists them"),
                           kBodySize, kWarningColour);
    // Centres the text's line in the strip by halving the height left over.
    status.setPosition(kMargin / 2.f,
                       top + (kStatusHeight - font_.getLineSpacing(kBodySize)) / 2.f);
    target.draw(status);
}
