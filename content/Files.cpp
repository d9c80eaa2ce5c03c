/*
 * Tells folders, special files and device names from plain files, and reads text. IsFolder and
 * IsFolderOrSpecial ask NamesADevice before std::filesystem, so a device name gets its answer from
 * the name alone. OpenTextFile refuses whatever IsFolderOrSpecial reports, and ReadWholeText
 * expects a stream already open.
 */
#include "content/Files.hpp"

#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>

bool IsWindowsDeviceName(const std::string& name) {
    // Windows reads the name up to its first dot, without the spaces before it.
    std::string stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') {
        stem.pop_back();
    }
    // toupper is undefined for negative values, which UTF-8 bytes above 0x7F are where char is
    // signed.
    for (char& c : stem) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    static const std::array<const char*, 6> kPlain{"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* device : kPlain) {
        if (stem == device) {
            return true;
        }
    }
    if (stem.size() < 4 || (stem.compare(0, 3, "COM") != 0 && stem.compare(0, 3, "LPT") != 0)) {
        return false;
    }
    // Kept as a string, since a superscript digit takes two bytes: "com1 .txt" leaves "1" here and
    // is a device, "COM10" leaves "10" and is not.
    const std::string number = stem.substr(3);
    // ¹ ² ³ in UTF-8.
    return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\xC2\xB9" ||
           number == "\xC2\xB2" || number == "\xC2\xB3";
}

bool IsFolder(const std::string& path) {
    if (NamesADevice(path)) {
        return false;
    }
    std::error_code error;
    return std::filesystem::is_directory(PathOf(path), error);
}

bool IsFolderOrSpecial(const std::string& path) {
    if (NamesADevice(path)) {
        return true;
    }
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(PathOf(path), error);
    // A failed query gives a status for which exists is false, so a missing path is not special.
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
    // The last, short read fails yet leaves its bytes counted in gcount; without the second test
    // they would be lost.
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(file.gcount()));
    }
    // Compacts in place, as out never passes in: "a\r\r\nb" becomes "a\r\nb", and a CR without an
    // LF after it stays.
    std::string::size_type out = 0;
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
