#pragma once

// The names a tree meant for the packages may hold. The packages are made on Linux, but the
// Windows zip unpacks them on NTFS, where some names cannot be, and others read a device; and
// CPack stores no name it cannot read as UTF-8. Each judges one name (no "/" in it), the same on
// every system.

#include <cstddef>
#include <string>

// Why Windows cannot hold a file or folder of this name, or "" when it can: a control character
// or one of < > : " / \ | ? *, a last dot or space (which Windows drops, so the name is another),
// or a device's name (CON, NUL, COM1... with any extension: opened, it reads the device).
std::string WindowsNameFault(const std::string& name);

// Why no package can be made of a name on any system, or "": bytes that are not UTF-8, or a
// backslash (CPack's archives take it for a separator, and fail on the file).
std::string PackageNameFault(const std::string& name);

// What Windows compares of two names in one folder: the name with case folded, so that "a.png"
// and "A.png", "Dir" and "dir" are one name there. Letters of the Latin, Greek and Cyrillic
// alphabets; NTFS folds a few more.
std::u32string CaseFolded(const std::string& name);

// The length Windows counts of a path in UTF-8: its UTF-16 units.
std::size_t WindowsLength(const std::string& path);

// The longest path under the game's Assets folder that the Windows game opens everywhere its zip
// may be unpacked. Windows' programs (the game's included) are held to MAX_PATH, 260 units with
// the final NUL, unless a machine's policy allows more. Explorer unpacks the zip beside it, into a
// folder of the zip's name: C:\Users\<name>\Downloads\<zip>\<game>\Assets\ takes 9 units, 20 for
// the user's name (the longest Windows allows), 11, 64 for the zip's folder
// (<game>-<version>-windows-x64), 33 for the game's folder and its separator, and 7: 144. That
// leaves 259 - 144 = 115.
constexpr std::size_t kWindowsPathBudget = 115;

// The name as a finding may quote it: bytes that are not UTF-8 and control characters as \xNN.
std::string ShownName(const std::string& name);
