#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/String.hpp>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/check/Finding.hpp"

// What the live preview draws over the game: while the tree has errors (what would stop the
// game), a panel listing them as "file:line:col: message"; while it has warnings, one line at the
// bottom with their count; on request (ToggleList), every finding; a notice of the preview's own
// above that line. Dark backing under light text, so it reads over any picture. Its font is built
// into the program: the tree's own may be what is broken. Texts are UTF-8; bytes that are not
// show as U+FFFD, as in the game's texts.
class Panel {
public:
    Panel();

    // The findings to show, in the order given; their paths are shown from the folder that holds
    // root on ("Assets/Scenes/main_menu.json").
    void Show(std::vector<Finding> findings, const std::filesystem::path& root);
    void ToggleList() { list_ = !list_; }
    // A line about the preview itself (what it cannot watch), shown above the warnings' line
    // until replaced; empty shows none.
    void SetNotice(std::string utf8) { notice_ = std::move(utf8); }

    void Draw(sf::RenderTarget& target) const;

    std::size_t Errors() const { return errors_; }
    std::size_t Warnings() const { return findings_.size() - errors_; }

private:
    // Lines of UTF-8 text in width pixels at size, broken at spaces where it can.
    std::vector<sf::String> Wrap(const std::string& utf8, float width, unsigned size) const;
    // The findings shown, in a box from the top margin down to bottom at most.
    void DrawBox(sf::RenderTarget& target, const std::string& title,
                 const std::vector<const Finding*>& shown, float bottom) const;
    float DrawNotice(sf::RenderTarget& target) const;

    sf::Font font_;
    std::vector<Finding> findings_;
    std::size_t errors_ = 0;
    bool list_ = false;
    std::string notice_;
};
