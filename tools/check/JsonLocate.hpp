#pragma once

#include <string>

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
