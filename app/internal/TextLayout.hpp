#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/System/String.hpp>
#include <vector>

// The glyph quads sf::Text draws for a string in a font at a size (regular style, white, no
// outline), in the text's own coordinates, laid out by LayOutText (play/TextLayout.hpp), two
// triangles a glyph. With them, texts
// in one font and size can go out in one draw. Appends to out; bounds gets what
// sf::Text::getLocalBounds gives, which callers compare with the real one to know the loop is
// the one of the SFML they run on.
void AppendGlyphQuads(const sf::Font& font, unsigned size, const sf::String& string,
                      std::vector<sf::Vertex>& out, sf::FloatRect& bounds);
