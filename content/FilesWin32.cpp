#include "content/Files.hpp"

#include <windows.h>

#include <algorithm>
#include <filesystem>

std::string PathString(const std::filesystem::path& path) {
    std::string text = path.u8string();
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

std::filesystem::path PathOf(const std::string& text) {
    return std::filesystem::u8path(text);
}

bool NamesADevice(const std::string& path) {
    // Of a path, the system reads only the last name as a device.
    return IsWindowsDeviceName(PathString(PathOf(path).filename()));
}

namespace {
// FILETIME counts 100 ns ticks.
std::int64_t Nanoseconds(LARGE_INTEGER ticks) {
    return static_cast<std::int64_t>(ticks.QuadPart) * 100;
}
}  // namespace

// The same judgement as on POSIX from NTFS's own: the file index stands for the inode, the
// attributes for the mode, and the change time moves with the file's security (who may read it)
// as the status change time does.
FileStamp StampOf(const std::string& path) {
    if (NamesADevice(path)) {
        return {};  // opening it would open the device
    }
    // Only its attributes are read; the file stays free for others to write, rename or delete.
    // Without FILE_FLAG_OPEN_REPARSE_POINT, links are followed.
    const HANDLE file = CreateFileW(PathOf(path).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return {};
    }
    BY_HANDLE_FILE_INFORMATION information{};
    FILE_BASIC_INFO basic{};
    const bool read = GetFileInformationByHandle(file, &information) &&
                      GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic);
    CloseHandle(file);
    if (!read) {
        return {};
    }
    FileStamp stamp;
    stamp.exists = true;
    stamp.folder = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    stamp.size =
        (static_cast<std::uintmax_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    stamp.modifiedNs = Nanoseconds(basic.LastWriteTime);
    stamp.inode =
        (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    stamp.mode = information.dwFileAttributes;
    stamp.changedNs = Nanoseconds(basic.ChangeTime);
    return stamp;
}
