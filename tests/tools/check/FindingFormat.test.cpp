#include <gtest/gtest.h>

#include "tools/check/Finding.hpp"

namespace {

// A finding is one line, path:line:column first, whatever bytes its path holds: what would break
// the line or hide in it is escaped; a path that needs it is quoted, so that a backslash of its
// own stays one and a path that merely looks escaped reads as itself.
TEST(FindingFormat, PathsAndMessagesStayOnOneReadableLine) {
    const struct {
        std::string file, message, line;
    } cases[] = {
        {"Assets/Scenes/a.json", "m", "Assets/Scenes/a.json:2:3: error: m [r]"},
        {"Assets/Scenes/\xC3\xA9t\xC3\xA9.json", "m",
         "Assets/Scenes/\xC3\xA9t\xC3\xA9.json:2:3: error: m [r]"},
        {R"(C:\Game\Assets/Sprites/back\slash.png)", "m",
         R"(C:\Game\Assets/Sprites/back\slash.png:2:3: error: m [r])"},
        {R"(Assets/a\nb.json)", "m", R"(Assets/a\nb.json:2:3: error: m [r])"},
        {"Assets/a\nb.json", "m", R"("Assets/a\nb.json":2:3: error: m [r])"},
        {"Assets/a\\b\n.json", "m", R"("Assets/a\\b\n.json":2:3: error: m [r])"},
        {"Assets/\t\r\x1b\x7f\x01.json", "m",
         R"("Assets/\t\r\x1b\x7f\x01.json":2:3: error: m [r])"},
        {"Assets/\xFF\xC3(\xED\xA0\x80\xC0\xAF.json", "m",
         "Assets/\xFF\xC3(\xED\xA0\x80\xC0\xAF.json:2:3: error: m [r]"},
        {"Assets/\xFF\n\xC2\x85.json", "m", "\"Assets/\xFF\\n\\u0085.json\":2:3: error: m [r]"},
        {"Assets/\xC2\x85\xE2\x80\xA8\xE2\x80\xAEgnp.json", "m",
         R"("Assets/\u0085\u2028\u202egnp.json":2:3: error: m [r])"},
        {"\"quoted\".json", "m", R"("\"quoted\".json":2:3: error: m [r])"},
        {"Assets/a.json", "as Assets/b\nc.json, \"x\\y\"",
         R"(Assets/a.json:2:3: error: as Assets/b\nc.json, "x\y" [r])"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFinding({c.file, 2, 3, Severity::kError, c.message, "r"}), c.line)
            << c.line;
    }
}

}  // namespace
