/*
 * Tells folders and special files from the rest, so that OpenTextFile refuses them before opening,
 * reads an open stream into LF-only text, and compares file stamps field by field.
 */
#include "assets/Files.hpp"

#include <filesystem>
#include <system_error>

bool IsFolder(const std::string& path) {
    std::error_code error;
    // With the error code passed, a failed lookup gives false instead of throwing.
    return std::filesystem::is_directory(PathOf(path), error);
}

bool IsFolderOrSpecial(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(PathOf(path), error);
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

bool OpenTextFile(std::ifstream& file, const std::string& path) {
    if (IsFolderOrSpecial(path)) {
        return false;
    }
    file.open(path, std::ios::in);
    return file.is_open();
}

std::string ReadWholeText(std::ifstream& file) {
    // In chunks rather than through a string stream, which takes a failed allocation for the end
    // of the input and hands back part of the text.
    std::string text;
    char chunk[64 * 1024];
    // A short last read fails but still delivers its bytes, which gcount reports: 70000 bytes come
    // as 65536, then 4464.
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(file.gcount()));
    }
    std::string::size_type out = 0;
    // Compacts in place, as out never passes in: "a\r\nb" goes from 4 characters to 3. A CR
    // without LF after it stays.
    for (std::string::size_type in = 0; in < text.size(); ++in) {
        if (text[in] == '\r' && in + 1 < text.size() && text[in + 1] == '\n') {
            continue;
        }
        text[out++] = text[in];
    }
    text.resize(out);
    return text;
}

bool FileStamp::operator==(const FileStamp& other) const {
    return exists == other.exists && folder == other.folder && size == other.size &&
           modifiedNs == other.modifiedNs && inode == other.inode && mode == other.mode &&
           changedNs == other.changedNs;
}
