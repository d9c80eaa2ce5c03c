// The fuzz target's own entry point, fed the seed corpus, every input the fuzzer ever found at
// fault (fuzz/regressions) and inputs too big to keep as files. In the sanitizer build this is the
// fuzz run's replay.
#include "fuzz/SceneFileInput.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "tests/support/Fixtures.hpp"

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

// The name ReadSceneBytes gives its input in messages.
const fs::path kFile = "Scenes/fuzz.json";

std::string Load(const std::string& bytes) {
    return ReadSceneBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Repeat(const std::string& piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

}  // namespace

// Which seeds are scenes is part of what they seed: a change in the loader that turns one into an
// error (or back) shows here. Every other input must only be answered, never crash.
TEST(SceneFileInput, ReplaysTheSeedsAndEveryInputFoundAtFault) {
    const std::map<std::string, bool> isScene = {
        {"full.json", true},
        {"minimal.json", true},
        {"nulls_and_booleans.json", true},
        {"numbers_at_the_edges.json", true},
        {"pause.json", true},
        {"utf8.json", true},
        {"invalid_utf8.json", false},
        {"syntax_error.json", false},
        {"wrong_types.json", false},
    };
    const fs::path& file = kFile;
    std::size_t seeds = 0;
    for (const char* folder : {"fuzz/corpus", "fuzz/regressions"}) {
        const fs::path from = fs::path(VAELMOOR_SOURCE_DIR) / folder;
        if (!fs::is_directory(from)) {
            continue;
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
            SCOPED_TRACE(entry.path().string());
            const std::string error = Load(ReadBytes(entry.path()));
            const auto expected = isScene.find(entry.path().filename().string());
            if (expected != isScene.end()) {
                ++seeds;
                EXPECT_EQ(error.empty(), expected->second) << error;
            }
            if (!error.empty()) {
                EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << "names the file: " << error;
            }
        }
    }
    EXPECT_EQ(seeds, isScene.size()) << "a seed is missing from fuzz/corpus";
}

// The JSON library parses and frees nesting without recursion; a scene that is a million levels
// deep is an error about its shape, not a stack overflow.
TEST(SceneFileInput, DeepNestingIsAnErrorNamingTheFile) {
    const std::size_t depth = 1000000;
    const std::string head = R"({"background": "", "music": "", )";
    const struct {
        const char* name;
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"arrays", Repeat("[", depth) + Repeat("]", depth), "cannot use operator[]"},
        {"unclosed arrays", Repeat("[", depth), "parse_error"},
        {"objects", Repeat(R"({"a":)", depth) + "1" + Repeat("}", depth),
         "/background: missing required key \"background\""},
        {"inside the sprite list",
         head + R"("sprites": )" + Repeat("[", depth) + Repeat("]", depth) + "}",
         "/sprites/0: [json.exception.type_error.305]"},
        {"as a sprite id",
         head + R"("sprites": [{"id": )" + Repeat("[", depth) + Repeat("]", depth) + "}]}",
         "/sprites/0/id: [json.exception.type_error.302]"},
    };
    const fs::path& file = kFile;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = Load(c.bytes);
        EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << error.substr(0, 200);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error.substr(0, 200);
    }
}

// Numbers past what the scene model holds are range errors that say which value, not wrapped or
// undefined conversions (the sanitizer build would stop on those); numbers past what the JSON
// library holds are its own errors. Either way the message names the file.
TEST(SceneFileInput, HugeNumbersAreErrorsNamingTheFile) {
    const std::string head = R"({"background": "", "music": "", )";
    const std::string sprite = R"("sprites": [{"id": "a", "path": "p", )";
    const std::string place = R"("position": {"x": 0, "y": 0}, "scale": 1, )";
    const struct {
        std::string json;
        std::string pointer;  // "" for the library's own error, which has none
        const char* reason;
    } cases[] = {
        {head + sprite + R"("position": {"x": 1e39, "y": 0}, "scale": 1}]})",
         "/sprites/0/position/x", "out of range (a 32-bit float)"},
        {head + sprite + R"("position": {"x": 0, "y": -1e400}, "scale": 1}]})", "",
         "number overflow"},
        {head + sprite + R"("position": {"x": 0, "y": 0}, "scale": )" + Repeat("9", 400) + "}]}",
         "", "number overflow"},
        // The largest unsigned 64-bit numbers once wrapped to -1 and INT32_MIN, and passed.
        {head + sprite + place +
             R"("crop": {"x1": 18446744073709551615, "y1": 0, "x2": 1, "y2": 1}}]})",
         "/sprites/0/crop/x1", "out of range (a 32-bit integer)"},
        {head + sprite + place +
             R"("crop": {"x1": 0, "y1": 0, "x2": 18446744071562067968, "y2": 1}}]})",
         "/sprites/0/crop/x2", "out of range (a 32-bit integer)"},
        {head + sprite + place +
             R"("crop": {"x1": 0, "y1": -9223372036854775808, "x2": 1, "y2": 1}}]})",
         "/sprites/0/crop/y1", "out of range (a 32-bit integer)"},
        {head + sprite + place + R"("crop": {"x1": 0, "y1": 0, "x2": 1, "y2": 1e300}}]})",
         "/sprites/0/crop/y2", "out of range (a 32-bit integer)"},
        {head + R"("textboxes": [{"spriteId": "a", "text": "t", "fontSize": 4294967296}]})",
         "/textboxes/0/fontSize", "out of range (0 to "},
        // A negative fraction truncates to 0; a negative whole number would wrap.
        {head + R"("textboxes": [{"spriteId": "a", "text": "t", "fontSize": -1e300}]})",
         "/textboxes/0/fontSize", "out of range (0 to "},
    };
    const fs::path& file = kFile;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const std::string error = Load(c.json);
        const std::string prefix =
            file.string() + ": " + (c.pointer.empty() ? "" : c.pointer + ": ");
        EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}
