#pragma once

#include <filesystem>
#include <string>

// What a test of files needs and nothing more: no SFML, no process of its own (the content
// layer's tests build without the shell).
namespace testing_support {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& relative) const { return path_ / relative; }

private:
    std::filesystem::path path_;
};

// Writes bytes to path, creating the folders on the way.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace testing_support
