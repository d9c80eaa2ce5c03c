/*
 * Checks one scene against the assets the tree knows and against the game's own rules of play, and
 * adds findings for what would not be drawn, heard or reached as the scene asks. The constructor
 * prepares what the checks share: the scene index, an image size per sprite and the sprites
 * visible at rest. Run then takes the background, music, sprites, buttons, text boxes and the way
 * out in turn. An item's index in the scene is also its index in the record, which gives the file
 * and JSON pointer a finding is placed at. Where an image is unusable, the checks that need its
 * picture return quietly, since that has a finding already.
 */
#include <SFML/System/Utf.hpp>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <optional>
#include <sstream>

#include "play/DrawList.hpp"
#include "play/Frame.hpp"
#include "play/Hover.hpp"
#include "play/TextLayout.hpp"
#include "scenes/FixedNames.hpp"
#include "tools/check/Suggest.hpp"
#include "tools/check/Tree.hpp"

using nlohmann::json;

namespace {

std::string Utf8Of(const sf::String& text) {
    std::string out;
    sf::Utf32::toUtf8(text.begin(), text.end(), std::back_inserter(out));
    return out;
}

// Gives each character as its code point, followed by the character itself where that can be
// shown: 0x41 and 0x0A become "U+0041 'A', U+000A". Control characters below 0x20, 0x7F and U+FFFD
// appear by code alone.
std::string CharacterList(const std::vector<sf::Uint32>& characters) {
    std::string out;
    for (sf::Uint32 c : characters) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04lX", static_cast<unsigned long>(c));
        out += (out.empty() ? "" : ", ") + std::string(code);
        if (c >= 0x20 && c != 0x7F && c != 0xFFFD) {
            out += " '" + Utf8Of(sf::String(c)) + "'";
        }
    }
    return out;
}

// One scene under check, with what the rules of play need to see it as the game does.
class SceneCheck {
public:
    // The check keeps references to all three arguments, so they must outlive it. The sprites,
    // buttons and text boxes of record must stand in the same order as those of scene, because the
    // checks use one index for both.
    SceneCheck(CheckedTree& tree, const Scene& scene, const SceneRecord& record)
        : tree_(tree), scene_(scene), record_(record), index_(BuildSceneIndex(scene)) {
        for (std::size_t i = 0; i < scene.sprites.size(); ++i) {
            // emplace leaves an existing entry alone, so a repeated id keeps the index of its
            // first sprite.
            spriteIds_.emplace(scene.sprites[i].id, i);
            const auto texture = tree.textures.find(scene.sprites[i].textureId);
            const bool known = texture != tree.textures.end() && texture->second.decodes;
            const sf::Vector2u size = known ? texture->second.size : sf::Vector2u();
            sizes_.push_back({size.x, size.y});
        }
        std::vector<std::size_t> visible;
        VisibleSpriteIndices(scene, index_, {}, visible);
        // The list of visible indices becomes one flag per sprite, so that CheckSprite can look up
        // its own sprite directly.
        visibleAtRest_.assign(scene.sprites.size(), false);
        for (std::size_t s : visible) {
            visibleAtRest_[s] = true;
        }
        for (std::size_t b = 0; b < scene.buttons.size() && !firstWithoutHover_; ++b) {
            if (scene.buttons[b].hoverSpriteId.empty()) {
                firstWithoutHover_ = b;
            }
        }
    }

    void Run() {
        // Findings about the scene as a whole, with no item of their own to point at, go to the
        // last of the record's files. The record must therefore hold at least one file.
        const SceneFile& last = record_.files.back();
        // Arriving at the exit scene ends the game: its picture and music never come.
        const bool shown = scene_.id != kExitScene;
        if (shown && !tree_.textures.count(scene_.backgroundId)) {
            AddAt(last, "/background", Severity::kWarning, "unknown-texture",
                  "\"background\" " + Quote(scene_.backgroundId) +
                      " names no image: the game fills the window with white" +
                      tree_.names.textures.For(scene_.backgroundId));
        }
        // An empty music id is a scene without music and gives no finding. The background has no
        // such exception: its id is looked up whatever it is.
        if (shown && !scene_.musicId.empty() && !tree_.music.count(scene_.musicId)) {
            AddAt(last, "/music", Severity::kWarning, "unknown-music",
                  "\"music\" " + Quote(scene_.musicId) + " names no music: the scene is silent" +
                      tree_.names.music.For(scene_.musicId));
        }
        for (std::size_t i = 0; i < scene_.sprites.size(); ++i) {
            CheckSprite(i);
        }
        for (std::size_t b = 0; b < scene_.buttons.size(); ++b) {
            CheckButton(b);
        }
        for (std::size_t t = 0; t < scene_.textboxes.size(); ++t) {
            CheckTextBox(t);
        }
        CheckWayOut();
    }

private:
    // The items of one scene may come from different files, so the file is looked up per item and
    // not taken once for the scene.
    const SceneFile& FileOf(const Source& source) const { return record_.files[source.file]; }

    // A finding, unless it is about a stand-in for a fault (reported already).
    void AddAt(const SceneFile& file, const std::string& pointer, Severity severity,
               std::string rule, std::string message) {
        // A finding is dropped when its pointer is a filled one or lies beneath it. The test for
        // '/' makes the match end at a whole token: a filled "/sprites/1" silences
        // "/sprites/1/path" but not "/sprites/10/path".
        for (const std::string& filled : file.filled) {
            if (pointer.compare(0, filled.size(), filled) == 0 &&
                (pointer.size() == filled.size() || pointer[filled.size()] == '/')) {
                return;
            }
        }
        tree_.AddAt(file, pointer, severity, std::move(rule), std::move(message));
    }

    // The scene's sprite ids, for suggestions: sorted once, and only for a scene that needs them.
    const Suggestions& SpriteNames() {
        if (!spriteNames_) {
            spriteNames_.emplace(spriteIds_);
        }
        return *spriteNames_;
    }

    TextPosition PositionOf(const Source& source) const {
        return FileOf(source).PositionOf(source.pointer);
    }

    void CheckSprite(std::size_t i) {
        const SceneSprite& sprite = scene_.sprites[i];
        const Source& source = record_.sprites[i];
        const SceneFile& file = FileOf(source);
        // firstOfId gives the index of the first sprite with the same id, which is the sprite
        // itself unless an earlier one has it. With the id "a" at 0 and 2, sprite 2 finds 0 here
        // and is the one reported, with the line of sprite 0 in the message.
        if (index_.firstOfId[i] != i) {
            AddAt(file, source.pointer + "/id", Severity::kWarning, "duplicate-sprite",
                  "sprite id " + Quote(sprite.id) + " is already taken (line " +
                      std::to_string(PositionOf(record_.sprites[index_.firstOfId[i]]).line) +
                      "): this sprite is never drawn, every use of the id finds the first");
        } else if (sprite.id.empty() && !visibleAtRest_[i] && firstWithoutHover_) {
            // Only a button's empty hover id removes an empty sprite id from the frame.
            AddAt(file, source.pointer + "/id", Severity::kWarning, "hidden-sprite",
                  "this sprite with an empty id is never drawn: the button at line " +
                      std::to_string(PositionOf(record_.buttons[*firstWithoutHover_]).line) +
                      " has no \"onHover\", and its empty hover id hides this sprite; "
                      "give the sprite an id");
        }
        const auto texture = tree_.textures.find(sprite.textureId);
        if (texture == tree_.textures.end()) {
            AddAt(file, source.pointer + "/path", Severity::kWarning, "unknown-texture",
                  "\"path\" " + Quote(sprite.textureId) +
                      " names no image: the sprite draws nothing" +
                      tree_.names.textures.For(sprite.textureId));
            // Without an entry there is no image size to hold the crop against.
            return;
        }
        const sf::Vector2u size = texture->second.size;
        const IntRect shown = ShownRect(sprite, sizes_[i]);
        // An entry in the map does not mean a usable image: DecodeKind may keep a file that
        // failed, with decodes false, and its size is then no measure for a crop. For a good 64 x
        // 32 image, a shown rectangle of {0, 0, 64, 32} leaves nothing to check.
        if (!texture->second.decodes ||
            shown == IntRect{0, 0, static_cast<int>(size.x), static_cast<int>(size.y)}) {
            return;  // the whole image, as without a crop
        }
        const std::string where = source.pointer + "/crop";
        if (shown.width == 0 || shown.height == 0) {
            AddAt(file, where, Severity::kWarning, "crop-outside",
                  "the crop has no area: the sprite draws nothing");
            return;
        }
        // The width and height of a crop may be negative, so its edges are put in order before
        // they are compared with the image. A crop with left 40 and width -40 covers 0 to 40 and
        // passes on an image 40 wide, though its left plus its width is less than its left.
        const int left = std::min(shown.left, shown.left + shown.width);
        const int right = std::max(shown.left, shown.left + shown.width);
        const int top = std::min(shown.top, shown.top + shown.height);
        const int bottom = std::max(shown.top, shown.top + shown.height);
        if (left < 0 || top < 0 || right > static_cast<int>(size.x) ||
            bottom > static_cast<int>(size.y)) {
            AddAt(file, where, Severity::kWarning, "crop-outside",
                  "the crop (" + std::to_string(shown.left) + ", " + std::to_string(shown.top) +
                      ", " + std::to_string(shown.width) + " x " + std::to_string(shown.height) +
                      ") leaves the " + std::to_string(size.x) + " x " + std::to_string(size.y) +
                      " image " + Quote(sprite.textureId) +
                      ": outside it the edge pixels are smeared");
        }
    }

    // The window pixels sprite s covers, when its image decodes (else it has findings of its own).
    std::optional<FloatRect> Bounds(std::size_t s) const {
        const SceneSprite& sprite = scene_.sprites[s];
        const auto texture = tree_.textures.find(sprite.textureId);
        if (texture == tree_.textures.end() || !texture->second.decodes) {
            return std::nullopt;
        }
        return SpriteBounds(sprite, ShownRect(sprite, sizes_[s]));
    }

    // "(x, y) to (x, y)": the corners of a rectangle of window pixels.
    static std::string Span(const FloatRect& rect) {
        // A stream writes a float without trailing zeros, 64 as "64" and 10.5 as "10.5", where
        // std::to_string would write "64.000000".
        std::ostringstream span;
        span << "(" << rect.left << ", " << rect.top << ") to (" << rect.left + rect.width << ", "
             << rect.top + rect.height << ")";
        return span.str();
    }

    // Tells whether the sprite the player has to click lies within the window. s must be a valid
    // sprite index, which CheckButton makes sure of with CanBeHovered. The finding is placed at
    // the sprite's position and not at the button, since the position is what has to change.
    void CheckButtonPlace(const SceneButton& button, std::size_t s) {
        const std::optional<FloatRect> placed = Bounds(s);
        if (!placed) {
            return;  // its image has findings of its own
        }
        const FloatRect& bounds = *placed;
        const FloatRect window{0.f, 0.f, static_cast<float>(kWindowWidth),
                               static_cast<float>(kWindowHeight)};
        // Touching the border still counts as inside: a sprite 100 wide at left 1180 ends at
        // exactly 1280 and passes.
        const bool inside = bounds.left >= 0.f && bounds.top >= 0.f &&
                            bounds.left + bounds.width <= window.width &&
                            bounds.top + bounds.height <= window.height;
        if (inside) {
            return;
        }
        FloatRect overlap;
        // The overlap must have an area for the sprite to count as partly visible. At left 1200 a
        // sprite 100 wide still shows 80 pixels and is partly outside; at left 1280 it merely
        // meets the edge, nothing of it can be clicked, and it is wholly outside.
        const bool touches =
            bounds.intersects(window, overlap) && overlap.width > 0.f && overlap.height > 0.f;
        AddAt(FileOf(record_.sprites[s]), record_.sprites[s].pointer + "/position",
              Severity::kWarning, "button-offscreen",
              "the sprite of button " + Quote(button.spriteId) + " spans " + Span(bounds) + ", " +
                  (touches ? "partly outside the 1280 x 720 window"
                           : "wholly outside the 1280 x 720 window: it cannot be clicked"));
    }

    // While hovered, a button's sprite is hidden and its hover sprite drawn where that one is
    // placed: where it does not cover the button's sprite, the button vanishes, and what lights up
    // may be another button's place.
    void CheckHoverCover(std::size_t b, const SceneFile& file, const std::string& pointer) {
        // Both indices are used unchecked, so the caller must know that the button's sprite and
        // its hover sprite exist in the scene. CheckButton calls this only after testing for both.
        const std::size_t s = index_.buttonSprite[b];
        const std::size_t h = index_.buttonHover[b];
        const std::optional<FloatRect> button = Bounds(s);
        const std::optional<FloatRect> hover = Bounds(h);
        if (!button || !hover || button->width <= 0.f || button->height <= 0.f) {
            return;  // nothing to hover, or no picture to judge by: other findings say why
        }
        // The hover sprite may be larger than the button's sprite, but must reach at least as far
        // on all four sides. With a button of 200 x 50 at (100, 100) and a hover sprite of 180 x
        // 50 at the same place, the right edges are 300 and 280, so the last 20 pixels of the
        // button vanish while it is hovered.
        const bool covers = hover->left <= button->left && hover->top <= button->top &&
                            hover->left + hover->width >= button->left + button->width &&
                            hover->top + hover->height >= button->top + button->height;
        if (covers) {
            return;
        }
        AddAt(file, pointer, Severity::kWarning, "hover-cover",
              "the hover sprite " + Quote(scene_.sprites[h].id) + " spans " + Span(*hover) +
                  ", which does not cover the button's sprite " + Quote(scene_.sprites[s].id) +
                  ", " + Span(*button) +
                  ": while hovered, the button vanishes where it is not covered; give both the "
                  "same position and size");
    }

    // Takes the button's sprite, hover sprite, target and sound one after another. They do not
    // depend on each other's outcome, apart from the comparison of the two sprites, so one button
    // can get several findings.
    void CheckButton(std::size_t b) {
        const SceneButton& button = scene_.buttons[b];
        const Source& source = record_.buttons[b];
        const SceneFile& file = FileOf(source);
        if (!CanBeHovered(index_, b)) {
            AddAt(file, source.pointer + "/spriteId", Severity::kWarning, "button-sprite",
                  "\"spriteId\" " + Quote(button.spriteId) +
                      " names no sprite of this scene: the button cannot be clicked" +
                      SpriteNames().For(button.spriteId));
        } else {
            CheckButtonPlace(button, index_.buttonSprite[b]);
        }
        // An empty hover id asks for no hover sprite and gives no finding here. The two branches
        // keep a missing hover sprite apart from one that exists but may be badly placed; the
        // second also needs the button's own sprite, as there is nothing to compare with
        // otherwise.
        if (!button.hoverSpriteId.empty() && index_.buttonHover[b] == SceneIndex::npos) {
            AddAt(file, source.pointer + "/onHover", Severity::kWarning, "hover-sprite",
                  "\"onHover\" " + Quote(button.hoverSpriteId) +
                      " names no sprite of this scene: the button vanishes while hovered" +
                      SpriteNames().For(button.hoverSpriteId));
        } else if (!button.hoverSpriteId.empty() && CanBeHovered(index_, b)) {
            CheckHoverCover(b, file, source.pointer + "/onHover");
        }
        // "RESUME" goes back to an earlier scene instead of naming one, so it must be taken out
        // before the lookup below, which would report it as an unknown scene.
        if (button.targetScene == kResume) {
            if (scene_.id == kStartScene) {
                AddAt(file, source.pointer + "/targetScene", Severity::kWarning,
                      "resume-on-main-menu",
                      "\"RESUME\" on the main menu does nothing when the game starts: "
                      "there is no scene to go back to yet");
            }
        } else if (!tree_.records.count(button.targetScene)) {
            AddAt(file, source.pointer + "/targetScene", Severity::kWarning, "unknown-scene",
                  "\"targetScene\" " + Quote(button.targetScene) +
                      " names no scene: the button leads to an empty screen" +
                      tree_.names.scenes.For(button.targetScene));
        }
        // An empty sound id means a silent button. A known id is enough here, as a sound file that
        // does not decode is reported by DecodeKind.
        if (!button.soundId.empty() && !tree_.sounds.count(button.soundId)) {
            AddAt(file, source.pointer + "/soundId", Severity::kWarning, "unknown-sound",
                  "\"soundId\" " + Quote(button.soundId) + " names no sound" +
                      tree_.names.sounds.For(button.soundId));
        }
    }

    // Asks the file's JSON and not the Scene, because the Scene holds a value even where the file
    // leaves a member out: a text box without "fontId" still has the default font's id.
    bool Has(const SceneFile& file, const std::string& pointer) const {
        return file.document.contains(json::json_pointer(pointer));
    }

    // Follows a text box from its anchor sprite through its text and font to the glyphs and the
    // space they take. A font that is missing or does not load ends the check, since the steps
    // after it measure with that font. A missing sprite does not end it: the glyph checks need no
    // sprite, and CheckTextFits tests for one itself.
    void CheckTextBox(std::size_t t) {
        const SceneTextBox& box = scene_.textboxes[t];
        const Source& source = record_.textboxes[t];
        const SceneFile& file = FileOf(source);
        if (index_.textAnchor[t] == SceneIndex::npos) {
            AddAt(file, source.pointer + "/spriteId", Severity::kError, "textbox-sprite",
                  "\"spriteId\" " + Quote(box.spriteId) +
                      " names no sprite of this scene: the game stops on the scene's "
                      "first frame (\"Sprite with id " +
                      box.spriteId + " not found\")" + SpriteNames().For(box.spriteId));
        }
        // A "text" member is taken before "mdFile" when both are there. textPointer then names the
        // one in use, and the later findings about the characters, their size and their fit are
        // placed at it.
        const bool fromFile = !Has(file, source.pointer + "/text");
        const std::string textPointer = source.pointer + (fromFile ? "/mdFile" : "/text");
        if (fromFile) {
            // A box without "text" must have a string in "mdFile" by now: at() throws for a
            // missing member, and the conversion throws for a value of another type.
            const std::string mdFile = file.document.at(json::json_pointer(textPointer));
            if (!tree_.texts.count(mdFile)) {
                AddAt(file, textPointer, Severity::kWarning, "unknown-text",
                      "\"mdFile\" " + Quote(mdFile) + " names no text: the text box is empty" +
                          tree_.names.texts.For(mdFile));
            }
        }
        const auto font = tree_.fonts.find(box.fontId);
        if (font == tree_.fonts.end()) {
            // When the file names no font, there is no "fontId" to point at, so the finding is
            // placed at the text box as a whole.
            const bool named = Has(file, source.pointer + "/fontId");
            AddAt(file, source.pointer + (named ? "/fontId" : ""), Severity::kWarning,
                  "unknown-font",
                  (named ? "\"fontId\" " + Quote(box.fontId)
                         : "the default font " + Quote(kDefaultFont) + " (no \"fontId\")") +
                      " names no font: the text box draws a 2 x 2 white square at its "
                      "anchor instead of its text" +
                      tree_.names.fonts.For(box.fontId));
            return;
        }
        // A font can be known and still unusable, as DecodeKind may keep a failed file under its
        // id. It gets a message of its own that names the file, because correcting the id would
        // not help here.
        if (!font->second.decodes) {
            AddAt(file, source.pointer + (Has(file, source.pointer + "/fontId") ? "/fontId" : ""),
                  Severity::kWarning, "unknown-font",
                  "the font " + Quote(box.fontId) + " (" + font->second.path +
                      ") does not load: the text box draws a 2 x 2 white square at its anchor "
                      "instead of its text");
            return;
        }
        // The glyphs are looked up by the path kept for the id, which is the file DecodeKind chose
        // when several files share that id.
        const std::vector<sf::Uint32> missing = tree_.glyphs.Missing(
            font->second.path, sf::String::fromUtf32(box.text.begin(), box.text.end()));
        if (!missing.empty()) {
            AddAt(file, textPointer, Severity::kWarning, "missing-glyph",
                  "the font " + Quote(box.fontId) + " has no glyph for " + CharacterList(missing) +
                      ": it shows an empty box instead" +
                      (std::count(missing.begin(), missing.end(), 0xFFFD)
                           ? " (U+FFFD stands for bytes that are not UTF-8)"
                           : ""));
        }
        CheckGlyphPage(font->second.path, box, file, textPointer);
        CheckTextFits(t, font->second.path, file, textPointer);
    }

    // Where the text is drawn, measured as the game lays it out, against its sprite's bounds and
    // the window.
    void CheckTextFits(std::size_t t, const std::string& fontPath, const SceneFile& file,
                       const std::string& textPointer) {
        const std::size_t s = index_.textAnchor[t];
        const SceneTextBox& box = scene_.textboxes[t];
        FloatRect local;
        // The order of these tests matters. TextBounds has to run before the width and height of
        // local mean anything, and the test for npos keeps the code below from reading a sprite
        // that does not exist. Empty text and text without an area cannot overflow, so they end
        // the check as well.
        if (s == SceneIndex::npos || box.text.empty() ||
            !tree_.glyphs.TextBounds(fontPath, box.size,
                                     sf::String::fromUtf32(box.text.begin(), box.text.end()),
                                     local) ||
            local.width <= 0.f || local.height <= 0.f) {
            return;
        }
        const SceneSprite& sprite = scene_.sprites[s];
        const auto texture = tree_.textures.find(sprite.textureId);
        if (texture == tree_.textures.end() || !texture->second.decodes) {
            return;  // its image has findings of its own, and the text is not where it is meant
        }
        const FloatRect bounds = SpriteBounds(sprite, ShownRect(sprite, sizes_[s]));
        // The measured rectangle does not depend on where the sprite stands. Placing it at the
        // sprite's anchor turns it into window pixels, the unit of both rectangles it is compared
        // with below.
        const FloatRect text = PlacedText(local, TextAnchor(sprite, bounds));
        const bool hasArea = bounds.width > 0.f && bounds.height > 0.f;  // else crop-outside
        if (const std::string sides = Overflow(text, bounds); hasArea && !sides.empty()) {
            AddAt(file, textPointer, Severity::kWarning, "text-overflow",
                  "the text, " + Size(text) + " at size " + std::to_string(box.size) +
                      ", overflows its sprite " + Quote(sprite.id) + " (" + Size(bounds) + ") by " +
                      sides + "; shorten it or use a smaller \"fontSize\"");
        }
        // Tested apart from the sprite, because neither result implies the other: text can fit a
        // sprite that itself hangs over the window's edge, or overflow a sprite in the middle of
        // the window. One text can get both findings.
        const FloatRect window{0.f, 0.f, static_cast<float>(kWindowWidth),
                               static_cast<float>(kWindowHeight)};
        if (const std::string sides = Overflow(text, window); !sides.empty()) {
            AddAt(file, textPointer, Severity::kWarning, "text-offscreen",
                  "the text, " + Size(text) + " at size " + std::to_string(box.size) +
                      ", runs off the " + std::to_string(kWindowWidth) + " x " +
                      std::to_string(kWindowHeight) + " window by " + sides);
        }
    }

    static std::string Size(const FloatRect& rect) {
        return std::to_string(Pixels(rect.width)) + " x " + std::to_string(Pixels(rect.height)) +
               " px";
    }

    // A length in whole pixels, as a glyph's antialiased edge makes it.
    static long Pixels(float length) { return std::lround(length); }

    // "12 px on the left, 3 px at the bottom": how far inner leaves outer on each side, in whole
    // pixels; empty when it leaves by none.
    static std::string Overflow(const FloatRect& inner, const FloatRect& outer) {
        // Each distance is positive where inner reaches past outer and negative where there is
        // room to spare. For inner from 90 to 310 and outer from 100 to 300, the left gives 100 -
        // 90 = 10 and the right 310 - 300 = 10, and the result reads "10 px on the left, 10 px on
        // the right".
        const struct {
            float by;
            const char* side;
        } sides[] = {
            {outer.left - inner.left, "on the left"},
            {inner.left + inner.width - (outer.left + outer.width), "on the right"},
            {outer.top - inner.top, "at the top"},
            {inner.top + inner.height - (outer.top + outer.height), "at the bottom"},
        };
        std::string out;
        for (const auto& side : sides) {
            // The rounded distance decides, so an excess of 0.4 pixels is let pass and one of 0.5
            // is reported as 1 px. This also keeps "0 px" out of the message.
            if (Pixels(side.by) > 0) {
                out += (out.empty() ? "" : ", ") + std::to_string(Pixels(side.by)) + " px " +
                       side.side;
            }
        }
        return out;
    }

    // SFML keeps every glyph of a font at one size in one texture, which grows as glyphs come up
    // to the largest the driver holds: large text with many different characters fills it, a
    // gigabyte of memory, and on a driver that holds less, or past it, glyphs draw wrong.
    void CheckGlyphPage(const std::string& fontPath, const SceneTextBox& box, const SceneFile& file,
                        const std::string& textPointer) {
        const unsigned size = box.size;
        const GlyphPage page = tree_.glyphs.PageFor(
            fontPath, size, sf::String::fromUtf32(box.text.begin(), box.text.end()),
            kCheckedTextureSize);
        // A page that stays below the limit gives no finding. At the limit, leftOut picks the
        // message: either some glyphs found no room, or all of them fit but the texture has grown
        // as large as is checked for.
        if (page.side < kCheckedTextureSize) {
            return;
        }
        // Four bytes a pixel, shifted by 20 bits to megabytes: a side of 16384 gives 1024 MB. The
        // product is made in 64 bits because a side of 32768 would already wrap around in 32.
        const std::string megabytes =
            std::to_string((std::uint64_t{page.side} * page.side * 4) >> 20) + " MB";
        const std::string texture =
            std::to_string(page.side) + " x " + std::to_string(page.side) + " pixels";
        AddAt(file, textPointer, Severity::kWarning, "glyph-page",
              "at size " + std::to_string(size) + ", the " + std::to_string(page.glyphs) +
                  " different glyphs of this text " +
                  (page.leftOut > 0 ? "do not fit SFML's glyph texture of the font, " + texture +
                                          " at most: " + std::to_string(page.leftOut) +
                                          " of them draw wrong, and it takes " + megabytes
                                    : "fill SFML's glyph texture of the font to " + texture +
                                          ", the largest drivers hold: it takes " + megabytes +
                                          ", and on a driver that holds less some draw wrong") +
                  "; use a smaller size or fewer different characters");
    }

    // A way out is a button the player can click; Escape does nothing on the main menu.
    void CheckWayOut() {
        if (scene_.id == kExitScene) {
            return;  // arriving ends the game
        }
        // One button that can be hovered is enough, wherever it leads: CheckButton judges the
        // target, and CheckReachable follows the paths between scenes.
        for (std::size_t b = 0; b < scene_.buttons.size(); ++b) {
            if (CanBeHovered(index_, b)) {
                return;
            }
        }
        AddAt(record_.files.back(), "", Severity::kWarning, "no-way-out",
              scene_.id == kStartScene
                  ? "the main menu has no button to click, and Escape does nothing here: "
                    "the player can go nowhere"
                  : "no button leads out of this scene: only Escape does");
    }

    CheckedTree& tree_;
    const Scene& scene_;
    const SceneRecord& record_;
    // Built once from the scene, it resolves the ids of sprites, buttons and text boxes to sprite
    // indices. Where a hover sprite or a text box's anchor finds no sprite, it holds npos, which
    // must be tested for before the value is used as an index.
    const SceneIndex index_;
    // From a sprite's id to its first index. It serves as the source of the suggestions; the
    // checks themselves resolve ids through index_.
    std::unordered_map<std::string, std::size_t> spriteIds_;
    std::vector<Vec2u> sizes_;         // per sprite, as the game has them (0 x 0: no image)
    std::vector<bool> visibleAtRest_;  // per sprite
    std::optional<std::size_t> firstWithoutHover_;  // the first button without "onHover"
    // Empty until a finding first asks SpriteNames() for a suggestion.
    std::optional<Suggestions> spriteNames_;
};

}  // namespace

// scene must be the one that record describes, since a finding takes its file and pointer from the
// record's entry at the same index. The check lives for this one call, and what it found stays in
// tree.
void CheckScene(CheckedTree& tree, const Scene& scene, const SceneRecord& record) {
    SceneCheck(tree, scene, record).Run();
}
