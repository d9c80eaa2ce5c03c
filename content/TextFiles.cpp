/*
 * The open comes first, so a failure returns before text is assigned; the mark goes last.
 */
#include "content/TextFiles.hpp"

#include <fstream>

#include "content/Files.hpp"
#include "scenes/Utf8.hpp"

bool ReadTextFile(const std::string& path, std::string& text) {
    std::ifstream file;
    if (!OpenTextFile(file, path)) {
        return false;
    }
    text = ReadWholeText(file);
    DropByteOrderMark(text);
    return true;
}
