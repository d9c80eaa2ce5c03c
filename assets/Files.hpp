#pragma once

#include <fstream>
#include <string>

// Whether path is a folder (following links). The media library must not be handed one: its
// format probing reads a folder forever instead of failing.
bool IsFolder(const std::string& path);

// Opens path for reading as text. A folder counts as a file that cannot be opened: on POSIX an
// ifstream opens one happily and then reads nothing.
bool OpenTextFile(std::ifstream& file, const std::string& path);

// The whole content of an open stream, with every CR LF turned into LF.
std::string ReadWholeText(std::ifstream& file);
