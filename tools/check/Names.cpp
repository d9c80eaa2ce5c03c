/*
 * Judges single names against what Windows and the packages accept, and derives the forms in which
 * names are compared, measured and quoted. The two fault functions return the rest of a sentence
 * whose subject is the name, stopping at the first fault found. The others read code points
 * through the UTF-8 helpers instead of judging bytes.
 */
#include "tools/check/Names.hpp"

#include <cstdio>

#include "content/Files.hpp"
#include "scenes/Utf8.hpp"

namespace {

std::string Hex(unsigned char byte) {
    char text[5];
    std::snprintf(text, sizeof text, "\\x%02X", byte);
    return text;
}

char32_t FoldCase(char32_t c) {
    // The exceptions sit among the letters: 0xF7 is the division sign, and final sigma shares its
    // capital with the ordinary small sigma.
    if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7) ||
        (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) || (c >= 0x430 && c <= 0x44F)) {
        return c - 0x20;
    }
    if (c >= 0x450 && c <= 0x45F) {
        return c - 0x50;
    }
    if (c == 0x3C2) {
        return 0x3A3;  // final sigma
    }
    // Greek vowels with an accent.
    if (c == 0x3AC) {
        return 0x386;
    }
    if (c >= 0x3AD && c <= 0x3AF) {
        // 0x3AD to 0x3AF become 0x388 to 0x38A.
        return c - 0x25;
    }
    if (c == 0x3CC) {
        return 0x38C;
    }
    if (c == 0x3CD || c == 0x3CE) {
        return c - 0x3F;
    }
    // Latin Extended-A: capital and small letters in pairs, the capital first, but for the
    // stretches where the small one comes first.
    if (c >= 0x100 && c <= 0x17F && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // Elsewhere the small letter is the odd one (0x101 becomes 0x100); in these two stretches
        // it is the even one (0x13A becomes 0x139).
        const bool smallFirst = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        const bool small = smallFirst ? (c % 2 == 0) : (c % 2 == 1);
        return small ? c - 1 : c;
    }
    return c;
}

}  // namespace

std::string WindowsNameFault(const std::string& name) {
    for (const char c : name) {
        // Plain char may be signed: without the cast, the bytes of a non-ASCII letter would be
        // negative and pass for control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20) {
            return "holds a control character (" + Hex(byte) + "), which Windows does not allow";
        }
    }
    const std::size_t forbidden = name.find_first_of("<>:\"/\\|?*");
    if (forbidden != std::string::npos) {
        return "holds '" + name.substr(forbidden, 1) + "', which Windows does not allow in a name";
    }
    if (!name.empty() && (name.back() == '.' || name.back() == ' ')) {
        return std::string("ends in a ") + (name.back() == '.' ? "dot" : "space") +
               ", which Windows drops: there it names another file, or none";
    }
    if (IsWindowsDeviceName(name)) {
        return "is a device's name on Windows (" + name.substr(0, name.find('.')) +
               ", whatever its extension): opened there it reads the device, not the file";
    }
    return "";
}

std::string PackageNameFault(const std::string& name) {
    if (!IsUtf8(name)) {
        return "is not UTF-8 (bytes shown as \\xNN): the packages cannot store the name, and "
               "packaging fails";
    }
    if (name.find('\\') != std::string::npos) {
        return "holds a backslash, which the packages take for a folder's end: packaging fails";
    }
    return "";
}

std::u32string CaseFolded(const std::string& name) {
    std::u32string folded = DecodeUtf8(name);
    for (char32_t& c : folded) {
        c = FoldCase(c);
    }
    return folded;
}

std::size_t WindowsLength(const std::string& path) {
    std::size_t units = 0;
    for (const char32_t c : DecodeUtf8(path)) {
        // Beyond U+FFFF a character takes a surrogate pair: "a" and U+1F600 together count 3
        // units.
        units += c > 0xFFFF ? 2 : 1;
    }
    return units;
}

std::string ShownName(const std::string& name) {
    std::string shown;
    for (std::size_t at = 0; at < name.size();) {
        char32_t code = 0;
        const std::size_t length = Utf8SequenceAt(name, at, code);
        // A length of 0 means no valid sequence starts here. Stepping a single byte then lets the
        // scan pick up again at the next valid character.
        if (length == 0 || code < 0x20 || code == 0x7F) {
            shown += Hex(static_cast<unsigned char>(name[at]));
            ++at;
        } else {
            shown.append(name, at, length);
            at += length;
        }
    }
    return shown;
}
