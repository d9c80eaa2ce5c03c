// A folder the game may not read ends the start with an error that says which folder. Root reads
// every folder whatever its mode, so the walk runs in a child process as the user "nobody" then.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "content/AssetWalk.hpp"
#include "tests/support/Fixtures.hpp"

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

// Walks root / folder in a child process without privileges; returns what it threw ("" when
// nothing), or a line starting "child:" when the child could not do its part.
std::string WalkAsUnprivileged(const fs::path& root, const std::string& folder) {
    return AsNobody([&] {
        try {
            WalkAssetFolder(root, folder, [](const AssetId&, const std::string&) {});
        } catch (const std::exception& error) {
            return std::string(error.what());
        }
        return std::string();
    });
}

}  // namespace

TEST(UnreadableFolders, TheWalkErrorNamesTheFolderItCouldNotRead) {
    const struct {
        const char* name;
        const char* locked;    // made unreadable, relative to the asset root
        const char* expected;  // in the message
    } cases[] = {
        {"the kind folder itself", "Text", "Assets/Text"},
        {"a sub-folder", "Text/chapters", "Assets/Text/chapters"},
        {"a sub-folder two levels down", "Text/chapters/one", "Assets/Text/chapters/one"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path root = dir / "Assets";
        WriteFile(root / "Text/a.md", "a");
        WriteFile(root / "Text/chapters/one/b.md", "b");
        WriteFile(root / "Text/chapters/z.md", "z");
        ASSERT_EQ(chmod((root / c.locked).c_str(), 0), 0);
        const std::string error = WalkAsUnprivileged(root, "Text/");
        EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}
