/*
 * Takes path text as it is and fills a FileStamp from one stat call, which follows links.
 */
#include "content/Files.hpp"

#include <sys/stat.h>

// The file system takes bytes, which are the text.
std::string PathString(const std::filesystem::path& path) {
    return path.string();
}

std::filesystem::path PathOf(const std::string& text) {
    return std::filesystem::path(text);
}

// Every name is a file's name here.
bool NamesADevice(const std::string&) {
    return false;
}

FileStamp StampOf(const std::string& path) {
    struct stat status {};
    // A missing file, a dangling link and a path that cannot be reached all give the default
    // stamp, so they compare equal.
    if (stat(path.c_str(), &status) != 0) {
        return {};
    }
    FileStamp stamp;
    stamp.exists = true;
    stamp.folder = S_ISDIR(status.st_mode);
    stamp.size = static_cast<std::uintmax_t>(status.st_size);
    // Widened before multiplying, so that the product is computed in 64 bits: 2 s and 5 ns give
    // 2000000005.
    stamp.modifiedNs = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 +
                       static_cast<std::int64_t>(status.st_mtim.tv_nsec);
    stamp.inode = static_cast<std::uint64_t>(status.st_ino);
    stamp.mode = static_cast<std::uint32_t>(status.st_mode);
    stamp.changedNs = static_cast<std::int64_t>(status.st_ctim.tv_sec) * 1000000000 +
                      static_cast<std::int64_t>(status.st_ctim.tv_nsec);
    return stamp;
}
