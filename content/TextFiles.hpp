#pragma once

#include <string>

// A text file as the game keeps it: its bytes as read, line ends included, without a leading
// byte-order mark (a text box would draw the mark as a character). False, and text untouched,
// when the file cannot be opened as a text (a folder or special file counts as one); a file too
// large to hold in memory throws std::bad_alloc.
bool ReadTextFile(const std::string& path, std::string& text);
