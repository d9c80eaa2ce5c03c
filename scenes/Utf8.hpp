#pragma once

#include <cstddef>
#include <string>

// Decodes UTF-8 text into code points. A byte that does not start a well-formed sequence (stray
// continuation byte, overlong form, surrogate, value past U+10FFFF, cut-off sequence) becomes one
// U+FFFD, and decoding goes on with the next byte.
std::u32string DecodeUtf8(const std::string& bytes);

// The well-formed UTF-8 sequence that starts at bytes[at] (at < size): its length in bytes, its
// code point in code; 0 where none starts there (the byte DecodeUtf8 replaces by U+FFFD).
std::size_t Utf8SequenceAt(const std::string& bytes, std::size_t at, char32_t& code);

// Whether text is well-formed UTF-8 through and through.
bool IsUtf8(const std::string& text);

// Whether text begins with a UTF-8 byte-order mark (EF BB BF): how an editor saved the file, not
// a character of it. Only the first is a mark; one after it is text (U+FEFF).
bool HasByteOrderMark(const std::string& text);
// Removes it, if text has one.
void DropByteOrderMark(std::string& text);
