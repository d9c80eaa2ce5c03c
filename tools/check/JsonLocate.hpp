#pragma once

#include <string>
#include <unordered_map>
#include <vector>

// A place in a text file: 1-based line, and 1-based column counted in bytes, as the JSON library
// counts them in its syntax errors (so a byte-order mark takes columns 1 to 3).
struct TextPosition {
    int line = 1;
    int column = 1;
};

// Where the JSON pointer (RFC 6901, "/sprites/1/position/x") points in text, which holds one
// JSON value. found is false when the pointer leads nowhere: position is then that of the
// deepest value it does reach (the object that lacks a key, say). The JSON library keeps no
// positions, so this scans the text itself; of duplicate keys, the last counts, as for the
// library. In text that is not JSON, the scan stops at the fault with found false.
struct JsonLocation {
    TextPosition position;
    bool found = false;
};
JsonLocation LocateJsonPointer(const std::string& text, const std::string& pointer);

// The place of the first number in text too large for a double ("1e400", or an integer of 400
// digits), which the JSON library refuses without saying where; found is false when text has
// none. Numbers inside strings are not numbers.
JsonLocation LocateOverflowingNumber(const std::string& text);

// The string value of every member named key in text, in the order they come, wherever they are
// nested. Text that is not JSON is read as far as its strings go: a missing comma or brace does
// not hide the members after it.
std::vector<std::string> StringsOfKey(const std::string& text, const std::string& key);

// LocateJsonPointer's answers for one text, found in one pass over it: locating a value costs the
// length of its pointer, not of the text, so that a finding per value of a large file stays
// linear. Positions are kept for values up to kDepth pointer tokens deep (a scene's
// "/sprites/3/position/x"); a deeper pointer is located by scanning, as LocateJsonPointer does.
// Pointers are read as JSON pointers are written: array indices without leading zeros.
class JsonPositions {
public:
    static constexpr int kDepth = 4;

    // text must outlive this, at the same address.
    explicit JsonPositions(const std::string& text);
    JsonLocation Locate(const std::string& pointer) const;

private:
    const std::string* text_;
    std::unordered_map<std::string, TextPosition> positions_;  // every value found, by pointer
    TextPosition end_;  // where the scan stopped: the root of a text with no value
};
