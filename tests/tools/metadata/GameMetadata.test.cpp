/*
 * Drives ReadGameMetadata with a game.json, command-line options and Debian's two maintainer
 * variables, and checks either its one error message or the metadata it returns. An empty error
 * means success, so the tests look at it before they trust a value. An option wins over the file,
 * the file over the defaults, and Debian's variables serve only when no maintainer is given. The
 * fixture's Read turns a short Sources into the full request and puts game.json in place first.
 */
#include "tools/metadata/GameMetadata.hpp"

#include <gtest/gtest.h>

#include "tests/support/Fixtures.hpp"

namespace {

using testing_support::TempDir;
using testing_support::WriteFile;

// Replaces each "@DIR@" of text by dir.
std::string WithDir(std::string text, const std::string& dir) {
    // Each round searches from the front again, so dir must not itself hold "@DIR@", or the loop
    // would not end. The 5 is the length of that mark.
    for (std::size_t at = text.find("@DIR@"); at != std::string::npos; at = text.find("@DIR@")) {
        text.replace(at, 5, dir);
    }
    return text;
}

// Filled by position, with the later members left out where a case does not need them: {nullptr}
// is no file, no options and no Debian variables. As json is a C string, a zero byte in it would
// end the file there; the case with U+0000 therefore writes it as a JSON escape. "@DIR@" is
// replaced in the values of options but not in json.
struct Sources {
    const char* json;  // the text of game.json, or nullptr: there is none
    std::vector<std::pair<std::string, std::string>> options = {};
    std::string debFullName = "";
    std::string debEmail = "";
};

class GameMetadataTest : public ::testing::Test {
protected:
    // Can be called again and again in one test: game.json is rewritten or removed each time, so
    // nothing of an earlier call's file is left. Other files in the folder, such as an icon, stay.
    // The name "moor" and version "0.3.0" given here are the defaults the tests below expect back.
    MetadataResult Read(const Sources& given) {
        MetadataSources sources;
        sources.file = (dir_ / "game.json").string();
        sources.name = "moor";
        sources.defaultVersion = "0.3.0";
        if (given.json) {
            WriteFile(dir_ / "game.json", given.json);
        } else {
            // Removing a file that is not there is no error, so the first call of a test may pass
            // nullptr too.
            std::filesystem::remove(dir_ / "game.json");
        }
        for (const auto& [key, value] : given.options) {
            sources.options.emplace_back(key, WithDir(value, Dir()));
        }
        sources.debFullName = given.debFullName;
        sources.debEmail = given.debEmail;
        return ReadGameMetadata(sources);
    }
    std::string Dir() const { return dir_.path().string(); }

    // gtest makes a new fixture for each test, so each test has a folder of its own; the cases of
    // one table share it.
    TempDir dir_;
};

struct RefusalCase {
    Sources sources;
    std::string message;  // "@DIR@" is the folder of game.json
};

// The start of a message tells where the fault is. Text that cannot be read, unknown keys and
// values of the wrong type name the full path; a value that breaks a rule says game.json and its
// key; an option is named as --title, and Debian's pair as DEBFULLNAME <DEBEMAIL>. Columns count
// from 1: the unclosed {"title": "Moor" is 16 bytes long, so its end is told as column 17.
TEST_F(GameMetadataTest, RefusesWhatThePackagesCannotCarrySayingWhatAndWhereFrom) {
    const std::string spaces(61, 'x');  // one too many
    // The icon rows show two separate checks: nowhere.png does not exist, while game.json does,
    // being the file just written, and is refused for not being a PNG. A path in the file is taken
    // from the file's own folder.
    const RefusalCase cases[] = {
        {{"[\"Moor\"]"}, "@DIR@/game.json: the file must hold one JSON object"},
        {{"{\"title\": \"Moor\""},
         "@DIR@/game.json: parse error at line 1, column 17: syntax error while parsing object - "
         "unexpected end of input; expected '}'"},
        {{"{\"version\": 1e400}"},
         "@DIR@/game.json: number overflow parsing '1e400' at line 1, column 13"},
        {{"{\"title\": \"Moor \xff\"}"}, "@DIR@/game.json is not UTF-8 text"},
        {{"{\"tilte\": \"Moor\"}"},
         "@DIR@/game.json: unknown key \"tilte\"; did you mean \"title\"?; the keys are: title "
         "version summary description icon id maintainer licence homepage"},
        {{"{\"license\": \"MIT\"}"},
         "@DIR@/game.json: unknown key \"license\"; did you mean \"licence\"?; the keys are: "
         "title version summary description icon id maintainer licence homepage"},
        {{"{\"TITLE\": \"Moor\"}"},
         "@DIR@/game.json: unknown key \"TITLE\"; did you mean \"title\"?; the keys are: title "
         "version summary description icon id maintainer licence homepage"},
        {{"{\"colour\": \"red\"}"},
         "@DIR@/game.json: unknown key \"colour\"; the keys are: title version summary "
         "description icon id maintainer licence homepage"},
        {{"{\"version\": 2}"}, "@DIR@/game.json: \"version\" must be a string"},
        // The first fault in the order the author wrote the keys.
        {{"{\"version\": \"x\", \"title\": 1}"}, "@DIR@/game.json: \"title\" must be a string"},
        {{"{\"version\": \"v2\"}"},
         "game.json: \"version\" \"v2\" must begin with a digit and hold only letters, digits, "
         "\".\", \"+\" and \"~\" (1.0, 2.1.3, 1.0~beta1)"},
        {{nullptr, {{"version", "1.0-1"}}},
         "--version \"1.0-1\" must begin with a digit and hold only letters, digits, \".\", "
         "\"+\" and \"~\" (1.0, 2.1.3, 1.0~beta1)"},
        {{"{\"title\": \"\"}"}, "game.json: \"title\" is empty"},
        {{nullptr, {{"title", spaces}}}, "--title is longer than 60 characters"},
        {{"{\"summary\": \"The game of the moor\"}"},
         "game.json: \"summary\" begins with an article; begin with what the game is (\"Short "
         "story game of a night on the moor\")"},
        {{"{\"summary\": \"an end\"}"},
         "game.json: \"summary\" begins with an article; begin with what the game is (\"Short "
         "story game of a night on the moor\")"},
        {{"{\"summary\": \"Game of the moor.\"}"}, "game.json: \"summary\" ends with a full stop"},
        {{"{\"description\": \"Line one\\nline two\"}"},
         "game.json: \"description\" holds a line break or another control character (U+000A)"},
        {{nullptr, {{"title", "Moor\nLight"}}},
         "--title holds a line break or another control character (U+000A)"},
        {{"{\"title\": \"Moor\\u0000Light\"}"},
         "game.json: \"title\" holds a line break or another control character (U+0000)"},
        {{"{\"summary\": \"Moor\\u0085Light\"}"},
         "game.json: \"summary\" holds a line break or another control character (U+0085)"},
        {{"{\"description\": \"Moor\\u2028Light\"}"},
         "game.json: \"description\" holds a line break or another control character (U+2028)"},
        {{"{\"title\": \"Moor \\u202eLight\"}"},
         "game.json: \"title\" holds a bidirectional control character (U+202E), which makes "
         "the text read otherwise than it is"},
        {{nullptr, {{"summary", "Moor \xe2\x81\xa7Light"}}},
         "--summary holds a bidirectional control character (U+2067), which makes the text read "
         "otherwise than it is"},
        {{nullptr, {{"title", "Moor \xffLight"}}}, "--title is not UTF-8 text"},
        {{"{\"title\": \"Moor <b>\"}"},
         "game.json: \"title\" holds one of ; < > & \\, which the packages cannot carry"},
        {{"{\"homepage\": \"https://x.org/a;b\"}"},
         "game.json: \"homepage\" holds one of ; < > & \\, which the packages cannot carry"},
        {{"{\"description\": \".TH x\"}"}, "game.json: \"description\" begins with \".\" or \"'\""},
        {{"{\"icon\": \"nowhere.png\"}"}, "game.json: \"icon\": no file @DIR@/nowhere.png"},
        {{"{\"icon\": \"game.json\"}"},
         "game.json: \"icon\": @DIR@/game.json is not a PNG picture"},
        {{nullptr, {{"icon", "@DIR@/art/nope.png"}}}, "--icon: no file @DIR@/art/nope.png"},
        {{"{\"id\": \"moor\"}"},
         "game.json: \"id\" \"moor\" must be a reverse domain name of three parts or more, each "
         "a letter or \"_\" first, then letters, digits or \"_\" (org.example.MoorLight)"},
        {{"{\"id\": \"org.9example.Moor\"}"},
         "game.json: \"id\" \"org.9example.Moor\" must be a reverse domain name of three parts "
         "or more, each a letter or \"_\" first, then letters, digits or \"_\" "
         "(org.example.MoorLight)"},
        {{"{\"maintainer\": \"Ann\"}"},
         "game.json: \"maintainer\" must be a name and a mail address: \"Ann Author "
         "<ann@example.org>\""},
        {{"{\"maintainer\": \"Ann <ann @example.org>\"}"},
         "game.json: \"maintainer\" must be a name and a mail address: \"Ann Author "
         "<ann@example.org>\""},
        {{"{\"maintainer\": \"Ann, Author <ann@example.org>\"}"},
         "game.json: \"maintainer\" has a name holding one of \" \\ , ( ) [ ] :, which a Debian "
         "contact cannot carry as it stands"},
        {{nullptr, {}, "Ann (Author)", "ann@example.org"},
         "DEBFULLNAME <DEBEMAIL> has a name holding one of \" \\ , ( ) [ ] :, which a Debian "
         "contact cannot carry as it stands"},
        {{nullptr, {}, "Ann\nDepends: evil", "ann@example.org"},
         "DEBFULLNAME <DEBEMAIL> holds a line break or another control character (U+000A)"},
        {{"{\"licence\": \"free for all\"}"},
         "game.json: \"licence\" \"free for all\" must be an SPDX licence name such as "
         "CC-BY-4.0 or CC-BY-SA-4.0 OR MIT"},
        {{"{\"homepage\": \"example.org\"}"},
         "game.json: \"homepage\" must be an http:// or https:// address"},
        {{"{\"homepage\": \"https://exa mple.org\"}"},
         "game.json: \"homepage\" must be an http:// or https:// address"},
        // An option's value is the option's, even where the file gives the key.
        {{"{\"id\": \"org.example.Moor\"}", {{"id", "moor"}}},
         "--id \"moor\" must be a reverse domain name of three parts or more, each a letter or "
         "\"_\" first, then letters, digits or \"_\" (org.example.MoorLight)"},
        // Without a file, the defaults are the options'.
        {{nullptr, {{"title", ""}}}, "--title is empty"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.sources.json ? c.sources.json : "(no file)");
        const MetadataResult result = Read(c.sources);
        // The whole message is compared, so a change of wording, or a key added to the list of
        // known keys, has to be made in these rows as well.
        EXPECT_EQ(result.error, WithDir(c.message, Dir()));
    }
}

// The limits are 60 characters for a title and 80 for a summary, each tried at the limit and one
// past it.
TEST_F(GameMetadataTest, CountsTheSummaryAndTitleInCharactersNotBytes) {
    std::string title;
    for (int i = 0; i < 60; ++i) {
        // Two bytes for one character: sixty of them are 120 bytes and still a title of 60, and
        // the "e" added below makes 61.
        title += "\xc3\xa9";  // é
    }
    EXPECT_EQ(Read({nullptr, {{"title", title}}}).error, "");
    EXPECT_EQ(Read({nullptr, {{"title", title + "e"}}}).error,
              "--title is longer than 60 characters");
    EXPECT_EQ(Read({nullptr, {{"summary", std::string(80, 'e')}}}).error, "");
    EXPECT_EQ(Read({nullptr, {{"summary", std::string(81, 'e')}}}).error,
              "--summary is 81 characters long; keep it to one line of 80 at most");
}

TEST_F(GameMetadataTest, TakesEveryValueFromTheFileThenTheOptions) {
    // The eight bytes of a PNG's signature with no picture behind them are accepted, so the icon
    // is known by its beginning and not decoded. Written before Read, which checks that the file
    // exists.
    WriteFile(dir_ / "art" / "icon.png", std::string("\x89PNG\r\n\x1a\n", 8) + "rest");
    // Each value is given by the file, and two have a rival: the option's version 2.4 must replace
    // 2.3.1~beta1, and the file's maintainer must keep Ann Author out.
    const MetadataResult result = Read(
        {"{\"title\": \"Moor \\\"Ωμέγα\\\"\", \"version\": \"2.3.1~beta1\", \"summary\": \"Short "
         "night\", \"description\": \"It's late.\", \"icon\": \"art/icon.png\", \"id\": "
         "\"org.example.MoorLight\", \"maintainer\": \"Bea O'Neil <bea@example.org>\", "
         "\"licence\": \"CC-BY-4.0 OR MIT\", \"homepage\": \"https://example.org/moor\"}",
         {{"version", "2.4"}},
         "Ann Author",
         "ann@example.org"});
    ASSERT_EQ(result.error, "");
    const GameMetadata& m = result.metadata;
    EXPECT_EQ(m.title, "Moor \"Ωμέγα\"");
    EXPECT_EQ(m.version, "2.4");
    EXPECT_EQ(m.summary, "Short night");
    EXPECT_EQ(m.description, "It's late.");
    // The file says art/icon.png; what comes back is joined to the folder of game.json, so it can
    // be opened from anywhere.
    EXPECT_EQ(m.icon, Dir() + "/art/icon.png");
    EXPECT_EQ(m.id, "org.example.MoorLight");
    EXPECT_EQ(m.maintainer, "Bea O'Neil <bea@example.org>");
    EXPECT_EQ(m.copyright, "Bea O'Neil");
    EXPECT_EQ(m.licence, "CC-BY-4.0 OR MIT");
    EXPECT_EQ(m.homepage, "https://example.org/moor");
}

TEST_F(GameMetadataTest, DefaultsAreTheNameTheEngineVersionAndDebiansMaintainer) {
    // No game.json at all is no error: the title falls back to the name and the version to the
    // default, while the rest stays empty.
    MetadataResult result = Read({nullptr});
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.metadata.title, "moor");
    EXPECT_EQ(result.metadata.version, "0.3.0");
    EXPECT_EQ(result.metadata.maintainer, "");
    EXPECT_EQ(result.metadata.copyright, "");
    EXPECT_EQ(result.metadata.icon, "");

    // An empty maintainer counts as none given and lets Debian's variables in. That differs from
    // an empty title, which the table above expects to be refused.
    result = Read({"{\"maintainer\": \"\"}", {}, "Ann Author", "ann@example.org"});
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.metadata.maintainer, "Ann Author <ann@example.org>");
    EXPECT_EQ(result.metadata.copyright, "Ann Author");
    // Both variables or neither.
    EXPECT_EQ(Read({nullptr, {}, "Ann Author", ""}).metadata.maintainer, "");
    // A maintainer given wins over Debian's.
    EXPECT_EQ(Read({nullptr, {{"maintainer", "Bo B <bo@x.org>"}}, "Ann Author", "ann@x.org"})
                  .metadata.maintainer,
              "Bo B <bo@x.org>");
}

TEST_F(GameMetadataTest, AFolderInPlaceOfTheFileIsRefused) {
    // A folder is made under the file's own name. Read cannot be used here, since it would first
    // write or remove game.json, so the sources are filled by hand.
    std::filesystem::create_directories(dir_ / "game.json");
    MetadataSources sources;
    sources.file = (dir_ / "game.json").string();
    sources.name = "moor";
    sources.defaultVersion = "1.0";
    EXPECT_EQ(ReadGameMetadata(sources).error, sources.file + " is not a file");
}

}  // namespace
