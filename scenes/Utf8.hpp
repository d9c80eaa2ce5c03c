#pragma once

#include <string>

// Decodes UTF-8 text into code points. A byte that does not start a well-formed sequence (stray
// continuation byte, overlong form, surrogate, value past U+10FFFF, cut-off sequence) becomes one
// U+FFFD, and decoding goes on with the next byte.
std::u32string DecodeUtf8(const std::string& bytes);

// Whether text begins with a UTF-8 byte-order mark (EF BB BF): how an editor saved the file, not
// a character of it. Only the first is a mark; one after it is text (U+FEFF).
bool HasByteOrderMark(const std::string& text);
// Removes it, if text has one.
void DropByteOrderMark(std::string& text);
