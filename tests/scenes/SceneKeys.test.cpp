// The table of scene keys against what holds to it: the reader, which must read each key as the
// table says (type, required or not), and the key tables of docs/authoring.md, which must list
// the same keys with the same type, presence and default.
#include "scenes/SceneKeys.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "scenes/SceneReader.hpp"

using nlohmann::json;

namespace {

// A value of each key of object, recursively: one element for an array.
json Full(const SceneObject& object) {
    // Starts as an object and not as json's default null, so a table with no keys would still give
    // {}. Kinds that nest are filled by recursion through key.members, which must therefore be set
    // for every object and array key.
    json value = json::object();
    for (const SceneKey& key : object) {
        switch (key.type) {
            case JsonType::kString:
                value[key.name] = "s";
                break;
            case JsonType::kNumber:
                value[key.name] = 1;
                break;
            case JsonType::kObject:
                value[key.name] = Full(*key.members);
                break;
            case JsonType::kArray:
                // The single element sits at index 0, the index ForEachKey puts into its pointers;
                // the two functions have to agree on this shape.
                value[key.name] = json::array({Full(*key.members)});
                break;
        }
    }
    return value;
}

// Each key of object and of the objects within it, with the pointer of its value in Full's
// document.
void ForEachKey(const SceneObject& object, const json::json_pointer& at,
                const std::function<void(const SceneKey&, const json::json_pointer&)>& visit) {
    // A key is visited before the keys inside it, and the pointer handed to visit is valid in the
    // document Full makes of the same object. For an array key "a" holding a key "b", the visits
    // are /a and then /a/0/b.
    for (const SceneKey& key : object) {
        const json::json_pointer pointer = at / key.name;
        visit(key, pointer);
        if (key.type == JsonType::kObject) {
            ForEachKey(*key.members, pointer, visit);
        } else if (key.type == JsonType::kArray) {
            ForEachKey(*key.members, pointer / 0, visit);
        }
    }
}

// What one run of the reader came to. The fields after read mean something only when read is
// false; after a success fault keeps its initial value and the strings stay empty.
struct Outcome {
    bool read = false;
    SceneFault fault = SceneFault::kSyntax;
    std::string pointer, reason, wanted;
};

// Turns the document into text and reads it back through ReadScene, so the test goes the way a
// scene file goes. The scene and the texts are thrown away. Only SceneFileError becomes an
// Outcome; an exception of another type leaves this function and fails the test.
Outcome Read(const json& document) {
    Scene scene;
    std::unordered_map<std::string, std::string> texts;
    Outcome outcome;
    try {
        ReadScene(scene, "Scenes/t", document.dump(), "t.json", texts);
        outcome.read = true;
    } catch (const SceneFileError& error) {
        // The values follow the declaration order of Outcome. pointer, reason and wanted are all
        // strings, so swapping two of them would still compile.
        outcome = {false, error.fault(), error.pointer(), error.reason(), error.wanted()};
    }
    return outcome;
}

}  // namespace

// Starts from a document holding every key of the table and, for each key, changes fresh copies of
// it in one respect: the key absent, of another type, or joined by an unknown neighbour. What the
// reader makes of each copy is compared with what the table says of the key.
TEST(SceneKeys, TheReaderReadsEachKeyAsTheTableSays) {
    const json full = Full(SceneFileKeys::kObject);
    // The checks below blame a failure on the one change made to the document, which holds only if
    // the unchanged document reads.
    ASSERT_TRUE(Read(full).read);
    ForEachKey(SceneFileKeys::kObject, json::json_pointer(),
               [&](const SceneKey& key, const json::json_pointer& at) {
                   SCOPED_TRACE(at.to_string());
                   // Absent: a required key is missing, unless its stand-in is there.
                   json without = full;
                   // For a key at the top level the parent pointer is the empty one, which means
                   // the document itself, so the same line serves every depth.
                   without[at.parent_pointer()].erase(key.name);
                   EXPECT_EQ(Read(without).read, !key.required || key.unless != nullptr);
                   if (key.unless != nullptr) {
                       without[at.parent_pointer()].erase(key.unless);
                   }
                   const Outcome missing = Read(without);
                   if (key.required) {
                       // A missing object reads as an empty one: its first key is missing.
                       const SceneKey* named = &key;
                       // Follows first members down until one is not an object, since that is the
                       // key the error must name. If a required object "p" has "q" as its first
                       // key, the expected pointer ends in /p/q and the reason names "q". An array
                       // ends the descent. Each object passed needs at least one member, because
                       // begin() is dereferenced.
                       json::json_pointer where = at;
                       while (named->type == JsonType::kObject) {
                           named = named->members->begin();
                           where /= named->name;
                       }
                       EXPECT_FALSE(missing.read);
                       EXPECT_EQ(missing.fault, SceneFault::kMissingKey);
                       EXPECT_EQ(missing.pointer, where.to_string());
                       EXPECT_EQ(missing.reason,
                                 "missing required key \"" + std::string(named->name) + "\"");
                   } else {
                       EXPECT_TRUE(missing.read);
                   }
                   // Of another type: the reader names the table's (an array's elements are
                   // objects).
                   json wrong = full;
                   if (key.unless != nullptr) {
                       wrong[at.parent_pointer()].erase(key.unless);  // else not read
                   }
                   const bool array = key.type == JsonType::kArray;
                   // A string key gets a number, and a number or object key gets a string. An
                   // array key stays an array but holds a string, so the fault lies in the
                   // element: the pointer expected below then ends in /0 and the wanted type is
                   // "object".
                   wrong[at] = key.type == JsonType::kString ? json(5)
                               : array                       ? json::array({"s"})
                                                             : json("s");
                   const Outcome mistyped = Read(wrong);
                   EXPECT_FALSE(mistyped.read);
                   EXPECT_EQ(mistyped.fault, SceneFault::kWrongType);
                   EXPECT_EQ(mistyped.pointer, array ? (at / 0).to_string() : at.to_string());
                   EXPECT_EQ(mistyped.wanted, array ? "object" : JsonTypeName(key.type));
                   // A key the table does not have beside it is ignored.
                   json more = full;
                   // Added beside the key, so nested objects and list elements are tried as well
                   // as the top level. The name must not be one the table uses, or this would
                   // overwrite a real value.
                   more[at.parent_pointer()]["unknown"] = json::array();
                   EXPECT_TRUE(Read(more).read);
               });
}

namespace {

// A key table of the docs: its caption (the line before it) and its rows' cells.
struct DocsTable {
    // The last line before the table that is neither empty nor starts with "|", so a blank line
    // may stand between caption and table.
    std::string caption;
    std::vector<std::vector<std::string>> rows;  // key, type, presence, meaning
};

std::string Trim(const std::string& text) {
    // Only spaces are cut; tabs and carriage returns stay. Text of spaces alone finds neither end,
    // and the test of begin covers both.
    const std::size_t begin = text.find_first_not_of(' ');
    const std::size_t end = text.find_last_not_of(' ');
    return begin == std::string::npos ? "" : text.substr(begin, end - begin + 1);
}

// The cells of a Markdown table row; "\|" stays inside its cell.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    // Starts after the leading "|", which also makes line[i - 1] valid from the first step. A cell
    // is stored when its closing "|" is met, so "| a | b |" gives "a" and "b", and whatever
    // follows the last "|" is dropped. The backslash of "\|" is kept in the cell.
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '|' && line[i - 1] != '\\') {
            cells.push_back(Trim(cell));
            cell.clear();
        } else {
            cell += line[i];
        }
    }
    return cells;
}

// Compared with the whole line, so a table whose header is spaced or worded otherwise is not taken
// for a key table.
constexpr char kKeyTableHeader[] = "| key | type | | meaning |";

// Walks the lines with table pointing at the key table being read, or null outside one. The
// "|---|" line under the header matches no branch: it is skipped and leaves the table open.
std::vector<DocsTable> KeyTables(const std::string& markdown) {
    std::vector<DocsTable> tables;
    std::istringstream in(markdown);
    std::string line, caption;
    DocsTable* table = nullptr;
    while (std::getline(in, line)) {
        if (line == kKeyTableHeader) {
            tables.push_back({caption, {}});
            // Taken anew after each push_back, which may move the tables and leave an older
            // pointer dangling.
            table = &tables.back();
        } else if (table != nullptr && line.rfind("| `", 0) == 0) {
            table->rows.push_back(Cells(line));
        } else if (line.rfind("|", 0) != 0) {
            // Any line without a leading "|" closes the table, so rows of a later table with
            // another header are not added to it.
            table = nullptr;
            if (!line.empty()) {
                caption = line;
            }
        }
    }
    return tables;
}

// The keys quoted in a cell: `"x"`.
std::set<std::string> QuotedKeys(const std::string& cell) {
    std::set<std::string> keys;
    // Both marks are two characters long, hence the steps of 2. In `"x"`, `"y"` the first key
    // opens at 0 and closes at 3, giving "x", and the search goes on at 5. A mark that is never
    // closed ends the search.
    for (std::size_t at = cell.find("`\""); at != std::string::npos; at = cell.find("`\"", at)) {
        const std::size_t end = cell.find("\"`", at + 2);
        if (end == std::string::npos) {
            break;
        }
        keys.insert(cell.substr(at + 2, end - at - 2));
        at = end + 2;
    }
    return keys;
}

// The presence cell the docs give key of object.
std::string Presence(const SceneKey& key, const SceneObject& object) {
    if (key.required) {
        return key.unless == nullptr ? "required"
                                     : "when `\"" + std::string(key.unless) + "\"` is absent";
    }
    for (const SceneKey& other : object) {
        if (other.unless != nullptr && other.unless == std::string(key.name)) {
            return "see `\"" + std::string(other.name) + "\"`";
        }
    }
    return "optional";
}

// The wording the meaning cell must contain word for word, such as "by default 30"; a string
// default stands in backquotes. An empty result means the key has no default.
std::string DefaultText(const SceneKey& key) {
    if (!key.hasDefault) {
        return "";
    }
    return "by default " + (key.type == JsonType::kString
                                ? "`" + std::string(key.defaultString) + "`"
                                : std::to_string(key.defaultNumber));
}

std::string Lower(std::string text) {
    for (char& c : text) {
        // tolower is undefined for negative values other than EOF, and a char of a UTF-8 sequence
        // can be negative; the cast to unsigned char prevents that.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// The objects with a table of their own: the scene and the elements of its lists. An object
// within one of those (a position) is described in its key's row.
void TabledObjects(const SceneObject& object, std::vector<const SceneObject*>& out) {
    // The object comes before the objects in its lists, and this order is also that of the
    // reported lines. The pointers refer to the key table itself, so nothing is copied.
    out.push_back(&object);
    for (const SceneKey& key : object) {
        if (key.type == JsonType::kArray) {
            TabledObjects(*key.members, out);
        }
    }
}

// Adds one line to out for each way the row differs from the key, so a single row can give
// several.
void CompareRow(const SceneObject& object, const SceneKey& key, const std::vector<std::string>& row,
                std::vector<std::string>& out) {
    const std::string where = std::string(object.noun) + ", \"" + key.name + "\": ";
    // Checked first because the cells 1 to 3 are indexed below.
    if (row.size() != 4) {
        out.push_back(where + "the row has " + std::to_string(row.size()) + " cells, not 4");
        return;
    }
    if (row[1] != JsonTypeName(key.type)) {
        out.push_back(where + "the docs say " + row[1] + ", the code " + JsonTypeName(key.type));
    }
    if (row[2] != Presence(key, object)) {
        out.push_back(where + "the docs say " + row[2] + ", the code " + Presence(key, object));
    }
    const std::string byDefault = DefaultText(key);
    const std::size_t said = row[3].find("by default");
    // Without a default in the code, any "by default" in the meaning is a difference; with one,
    // its exact text has to be there. If the code has 30 and the docs say "by default 32", the
    // text is not found but said is, so the line reads "another default".
    if (byDefault.empty() ? said != std::string::npos
                          : row[3].find(byDefault) == std::string::npos) {
        const char* docsGive = said == std::string::npos ? "no default"
                               : byDefault.empty()       ? "a default"
                                                         : "another default";
        out.push_back(where + "the docs give " + docsGive + ", the code " +
                      (byDefault.empty() ? "none" : byDefault));
    }
    if (key.type == JsonType::kObject) {
        // Compared as sets, so the order in the docs does not matter. Every quoted key in the
        // meaning cell counts as a member, so a cell that also quotes a key of another object
        // would be reported.
        std::set<std::string> members;
        for (const SceneKey& member : *key.members) {
            members.insert(member.name);
        }
        if (QuotedKeys(row[3]) != members) {
            out.push_back(where + "the docs name other keys of " + key.members->noun +
                          " than the code");
        }
    }
}

// Where the docs' key tables and the code's table differ, one line each.
std::vector<std::string> Disagreements(const std::string& markdown) {
    std::vector<std::string> out;
    std::vector<const SceneObject*> objects;
    TabledObjects(SceneFileKeys::kObject, objects);
    const std::vector<DocsTable> tables = KeyTables(markdown);
    for (const DocsTable& table : tables) {
        bool named = false;
        for (const SceneObject* object : objects) {
            // The caption has to begin with the noun, whatever its case: "A button:" becomes "a
            // button:", which starts with "a button". Only the caption is lowered, so a noun must
            // be lower case to match.
            named = named || Lower(table.caption).rfind(object->noun, 0) == 0;
        }
        if (!named) {
            out.push_back("the table \"" + table.caption + "\" is of no object of the code");
        }
    }
    for (const SceneObject* object : objects) {
        const DocsTable* table = nullptr;
        for (const DocsTable& docs : tables) {
            if (Lower(docs.caption).rfind(object->noun, 0) == 0) {
                // No break here, so if several captions match, the last table is the one compared.
                table = &docs;
            }
        }
        if (table == nullptr) {
            out.push_back(std::string(object->noun) + ": no table in the docs");
            continue;
        }
        std::map<std::string, const std::vector<std::string>*> rows;
        for (const auto& row : table->rows) {
            const std::set<std::string> quoted = QuotedKeys(row.front());
            // A row whose first cell quotes no key is filed under the cell's own text, so it is
            // reported as a leftover and not lost. The pointers stay valid because tables is
            // const.
            rows[quoted.empty() ? row.front() : *quoted.begin()] = &row;
        }
        for (const SceneKey& key : *object) {
            const auto row = rows.find(key.name);
            if (row == rows.end()) {
                out.push_back(std::string(object->noun) + ", \"" + key.name +
                              "\": in the code, not in the docs");
                continue;
            }
            CompareRow(*object, key, *row->second, out);
            // Matched rows are removed, so what remains after the loop is in the docs only.
            rows.erase(row);
        }
        for (const auto& [name, row] : rows) {
            out.push_back(std::string(object->noun) + ", \"" + name +
                          "\": in the docs, not in the code");
        }
    }
    return out;
}

std::string AuthoringDocs() {
    // A file that cannot be opened gives an empty string and no error here; the tests then fail on
    // the text they look for.
    std::ifstream in(VAELMOOR_SOURCE_DIR "/docs/authoring.md", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One string for all differences, so a failed comparison prints the whole list at once; no
// differences give "".
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

}  // namespace

TEST(SceneKeys, TheAuthoringDocsListTheKeysOfTheTable) {
    const std::string docs = AuthoringDocs();
    ASSERT_NE(docs.find(kKeyTableHeader), std::string::npos);
    EXPECT_EQ(Joined(Disagreements(docs)), "");
}

// The comparison itself: each edit of the docs is a disagreement it finds.
TEST(SceneKeys, TheComparisonWithTheDocsFindsEachDifference) {
    // Each case replaces from by to in the real docs and expects found as the complete report. The
    // from texts must therefore match docs/authoring.md exactly, and rewording those rows there
    // means changing them here.
    const struct {
        const char* name;
        std::string from, to;
        std::string found;
    } cases[] = {
        {"a key left out",
         "| `\"soundId\"` | string | optional | sound identifier kept with the button; nothing "
         "plays it yet |\n",
         "", "a button, \"soundId\": in the code, not in the docs\n"},
        {"a key the code lacks", "| `\"soundId\"`",
         "| `\"glow\"` | string | optional | a halo |\n| `\"soundId\"`",
         "a button, \"glow\": in the docs, not in the code\n"},
        {"another type", "| `\"scale\"` | number |", "| `\"scale\"` | string |",
         "a sprite, \"scale\": the docs say string, the code number\n"},
        {"optional for required", "| `\"targetScene\"` | string | required |",
         "| `\"targetScene\"` | string | optional |",
         "a button, \"targetScene\": the docs say optional, the code required\n"},
        {"no stand-in", "| when `\"text\"` is absent |", "| required |",
         "a text box, \"mdFile\": the docs say required, the code when `\"text\"` is absent\n"},
        {"another default", "by default 30", "by default 32",
         "a text box, \"fontSize\": the docs give another default, the code by default 30\n"},
        {"a default the code lacks", "nothing plays it yet", "by default `Sounds/click`",
         "a button, \"soundId\": the docs give a default, the code none\n"},
        {"a member left out", "`\"x\"`, `\"y\"`: window pixels", "`\"x\"`: window pixels",
         "a sprite, \"position\": the docs name other keys of a position than the code\n"},
        {"a table of no object", "A button:", "A knob:",
         "the table \"A knob:\" is of no object of the code\na button: no table in the docs\n"},
    };
    const std::string docs = AuthoringDocs();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string edited = docs;
        // Only the first occurrence is edited, so from has to be specific enough to hit the row of
        // the object that found names.
        const std::size_t at = edited.find(c.from);
        ASSERT_NE(at, std::string::npos);
        edited.replace(at, c.from.size(), c.to);
        // Compared whole, so the unedited docs must already agree with the code and an edit may
        // cause no further lines. Renaming a caption causes two: the table loses its object and
        // the object its table.
        EXPECT_EQ(Joined(Disagreements(edited)), c.found);
    }
}
