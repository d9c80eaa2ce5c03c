#pragma once

#include <string>

// Decodes UTF-8 text into code points. A byte that does not start a well-formed sequence (stray
// continuation byte, overlong form, surrogate, value past U+10FFFF, cut-off sequence) becomes one
// U+FFFD, and decoding goes on with the next byte.
std::u32string DecodeUtf8(const std::string& bytes);
