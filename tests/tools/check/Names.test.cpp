/*
 * Checks what is said of file names that one system or package format cannot hold, and how names
 * are compared, measured and shown. WindowsNameFault and PackageNameFault judge one name each and
 * answer with an empty string or a message; their rows expect the same on every platform.
 * NamesADevice takes a whole path and depends on the platform it runs on.
 */
#include "tools/check/Names.hpp"

#include <gtest/gtest.h>

#include "content/Files.hpp"

namespace {

// Each name with the fault it has, by a piece of what is said: "" for a name every system holds.
TEST(NamesTest, NamesWindowsOrThePackagesCannotHoldAreTold) {
    // A device is known by what stands before the first dot, in either case and with trailing
    // spaces dropped: nUl.tar.gz and "NUL .txt" are NUL. com10 and lpt without a digit are
    // ordinary names. The two columns are independent, and back\slash.png has a fault in both.
    const struct {
        const char* name;
        const char* windows;
        const char* package;
    } cases[] = {
        {"main_menu.json", "", ""},
        {"Çafé déjà.png", "", ""},
        {".hidden", "", ""},
        {"a.b.c", "", ""},
        {"null.json", "", ""},
        {"console.png", "", ""},
        {"auxiliary.png", "", ""},
        {"com10.png", "", ""},
        {"lpt.txt", "", ""},
        {"CON", "device's name on Windows (CON", ""},
        {"NUL.json", "device's name on Windows (NUL", ""},
        {"aux.png", "device's name on Windows (aux", ""},
        {"nUl.tar.gz", "device's name", ""},
        {"NUL .txt", "device's name", ""},
        {"prn", "device's name", ""},
        {"com1.png", "device's name", ""},
        {"COM9", "device's name", ""},
        {"LPT1.txt", "device's name", ""},
        {"lpt0.txt", "device's name", ""},
        {"COM\u00b9.txt", "device's name", ""},
        {"lpt\u00b3", "device's name", ""},
        {"CONOUT$", "device's name", ""},
        {"dot.", "ends in a dot", ""},
        {"con.", "ends in a dot", ""},
        {"space ", "ends in a space", ""},
        {"a*b.txt", "holds '*'", ""},
        {"q?.txt", "holds '?'", ""},
        {"lt<.txt", "holds '<'", ""},
        {"gt>.txt", "holds '>'", ""},
        {"pipe|.txt", "holds '|'", ""},
        {"colon:.txt", "holds ':'", ""},
        {"quote\".txt", "holds '\"'", ""},
        {"tab\t.txt", "control character (\\x09)", ""},
        {"bell\x07", "control character (\\x07)", ""},
        {"back\\slash.png", "holds '\\'", "holds a backslash"},
        {"caf\xE9.txt", "", "is not UTF-8"},
        {"cut\xE2\x82", "", "is not UTF-8"},
        {"replaced\xEF\xBF\xBD.txt", "", ""},
    };
    for (const auto& c : cases) {
        const std::string windows = WindowsNameFault(c.name), package = PackageNameFault(c.name);
        // The empty string needs its own comparison: find("") succeeds in any text, so the search
        // below would pass even with a fault told.
        if (*c.windows == '\0') {
            EXPECT_EQ(windows, "") << c.name;
        } else {
            EXPECT_NE(windows.find(c.windows), std::string::npos) << c.name << ": " << windows;
        }
        if (*c.package == '\0') {
            EXPECT_EQ(package, "") << c.name;
        } else {
            EXPECT_NE(package.find(c.package), std::string::npos) << c.name << ": " << package;
        }
    }
}

TEST(NamesTest, OnlyTheLastNameOfAPathOpensADevice) {
#ifdef _WIN32
    EXPECT_TRUE(NamesADevice("Assets/Scenes/NUL.json"));
    EXPECT_TRUE(NamesADevice("Assets/Sprites/aux.png"));
#else
    // Elsewhere NUL.json is a plain file, so the path that opens a device above opens none here.
    EXPECT_FALSE(NamesADevice("Assets/Scenes/NUL.json"));
#endif
    EXPECT_FALSE(NamesADevice("Assets/NUL/a.json"));
    EXPECT_FALSE(NamesADevice("Assets/Scenes/null.json"));
}

TEST(NamesTest, CaseIsFoldedAsWindowsComparesNames) {
    // Only whether two folded names are equal is tested, not what they fold to. The ς that ends
    // σοφός must fold with σ and Σ, while ß must not become ss: the folding goes letter by letter.
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"a.png", "A.png", true},
        {"Dir", "dir", true},
        {"credits.json", "Credits.JSON", true},
        {"été.png", "ÉTÉ.PNG", true},
        {"ŁÓDŹ", "łódź", true},
        {"Ωμέγα", "ΩΜΈΓΑ", true},
        {"σοφός", "ΣΟΦΌΣ", true},
        {"ώρα", "ΏΡΑ", true},
        {"Дом", "дОМ", true},
        {"ёж", "ЁЖ", true},
        {"a.png", "b.png", false},
        {"Straße", "STRASSE", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CaseFolded(c.a) == CaseFolded(c.b), c.same) << c.a << " / " << c.b;
    }
}

TEST(NamesTest, PathsAreMeasuredAsWindowsCountsThem) {
    // The count is in UTF-16 units, separators included: é/ß is five bytes but 3 units.
    EXPECT_EQ(WindowsLength("Sprites/a.png"), 13u);
    EXPECT_EQ(WindowsLength("é/ß"), 3u);
    EXPECT_EQ(WindowsLength("\U0001F600.png"), 6u);  // outside the BMP: two units
    EXPECT_EQ(ShownName("caf\xE9.txt"), "caf\\xE9.txt");
    EXPECT_EQ(ShownName("tab\t.txt"), "tab\\x09.txt");
    // A U+FFFD that is really in the name is valid text and stays; only bytes that are not UTF-8,
    // and control characters, are written as \x and two digits.
    EXPECT_EQ(ShownName("été \xEF\xBF\xBD"), "été \xEF\xBF\xBD");
}

}  // namespace
