#pragma once

#include <SFML/System/String.hpp>
#include <string>

// Decodes UTF-8 text into an sf::String. A byte that does not start a well-formed sequence
// (stray continuation byte, overlong form, surrogate, value past U+10FFFF, cut-off sequence)
// becomes one U+FFFD, and decoding goes on with the next byte.
sf::String DecodeUtf8(const std::string& bytes);
