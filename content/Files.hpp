#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

// Paths held in strings are UTF-8 on every system. These convert, where std::filesystem's own
// narrow conversions take Windows' ANSI code page; on Windows "/" then stands between the names,
// so that a path reads as on Linux. One definition per system: Files<System>.cpp.
std::string PathString(const std::filesystem::path& path);
std::filesystem::path PathOf(const std::string& text);

// Whether Windows takes a file or folder of this name for a device, whatever folder holds it and
// whatever extension follows: CON, PRN, AUX, NUL, COM0-9, LPT0-9 (and COM or LPT with a
// superscript 1, 2 or 3), CONIN$ and CONOUT$, in any case, with spaces before the extension. Such
// a file can be on a disk (written on another system), but opened by its name it reads the
// device: NUL nothing, AUX and COM1 a port that never answers. The same answer on every system,
// for the checker's judgement of a tree meant for Windows.
bool IsWindowsDeviceName(const std::string& name);

// Whether this system opens path's last name as a device rather than the file there: Windows'
// device names above on Windows, never on POSIX. One definition per system. Such a path is
// neither a folder nor a file below: never handed to a loader, nor even asked about.
bool NamesADevice(const std::string& path);

// Whether path is a folder (following links). The media library must not be handed one: its
// format probing reads a folder forever instead of failing.
bool IsFolder(const std::string& path);

// Whether path leads (following links) to a folder or to a special file: a FIFO, a device, a
// socket. No loader may be handed one: besides the folder above, opening a FIFO blocks until a
// writer comes, and a device such as /dev/zero never ends. A path that leads nowhere is neither;
// it fails to load like any bad file.
bool IsFolderOrSpecial(const std::string& path);

// Opens path for reading as text. A folder or special file counts as a file that cannot be
// opened: on POSIX an ifstream opens a folder happily and then reads nothing.
bool OpenTextFile(std::ifstream& file, const std::string& path);

// The whole content of an open stream, with every CR LF turned into LF. Throws std::bad_alloc
// when the text does not fit in memory.
std::string ReadWholeText(std::ifstream& file);

// What tells one version of a file from the next without reading it: whether it is there, what
// it is, its size, its modification time to the nanosecond and its inode (a file renamed over it
// is another file), and who may read it: its mode and the time of its last change of status
// (owner, access rights), so that a file made unreadable is another file. Following links.
struct FileStamp {
    bool exists = false;
    bool folder = false;
    std::uintmax_t size = 0;
    std::int64_t modifiedNs = 0;
    std::uint64_t inode = 0;
    std::uint32_t mode = 0;
    std::int64_t changedNs = 0;

    bool operator==(const FileStamp& other) const;
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};
FileStamp StampOf(const std::string& path);
