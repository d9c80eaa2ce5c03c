/*
 * Checks and decodes UTF-8 one sequence at a time. Decoder and validity check both step through
 * the text by the length Utf8SequenceAt returns, so they agree on what is malformed: one
 * substitutes and goes on, the other stops there.
 */
#include "scenes/Utf8.hpp"

#include <cstddef>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

}  // namespace

std::size_t Utf8SequenceAt(const std::string& bytes, std::size_t at, char32_t& code) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    std::size_t length = 0;
    char32_t cp = 0;
    // The smallest code point that needs this length; anything below it is an overlong form: C0 80
    // decodes to 0, under 0x80, and is refused.
    char32_t min = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, min = 0x10000;
    }
    // A stray continuation byte or a lead from F8 up leaves length 0. Testing the end here keeps
    // the loop's reads inside bytes.
    bool valid = length != 0 && at + length <= bytes.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
        const auto c = static_cast<unsigned char>(bytes[at + k]);
        valid = IsContinuation(c);
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
    }
    if (!valid || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    code = cp;
    return length;
}

std::u32string DecodeUtf8(const std::string& bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t cp = 0;
        const std::size_t length = Utf8SequenceAt(bytes, i, cp);
        out.push_back(length != 0 ? cp : kReplacement);
        i += length != 0 ? length : 1;
    }
    return out;
}

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
// Leaves out the literal's terminating zero.
constexpr std::size_t kByteOrderMarkSize = sizeof kByteOrderMark - 1;

}  // namespace

bool HasByteOrderMark(const std::string& text) {
    return text.compare(0, kByteOrderMarkSize, kByteOrderMark) == 0;
}

bool IsUtf8(const std::string& text) {
    char32_t code = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8SequenceAt(text, at, code);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

void DropByteOrderMark(std::string& text) {
    if (HasByteOrderMark(text)) {
        text.erase(0, kByteOrderMarkSize);
    }
}
