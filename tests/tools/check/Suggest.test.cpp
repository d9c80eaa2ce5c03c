// "Did you mean": the closest id, by a search over sorted prefixes, equals trying every id.
#include "tools/check/Suggest.hpp"

#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Every id tried in turn: the closest within the limit, the smallest on a tie.
std::string EveryId(const std::string& wrong, const std::map<std::string, int>& ids) {
    std::string best;
    std::size_t bestDistance = std::min<std::size_t>(3, wrong.size() / 2 + 1);
    for (const auto& [id, unused] : ids) {
        const std::size_t d = EditDistance(wrong, id);
        if (d < bestDistance) {
            best = id;
            bestDistance = d;
        }
    }
    return best.empty() ? "" : "; did you mean \"" + best + "\"?";
}

}  // namespace

TEST(Suggest, FindsWhatTryingEveryIdFinds) {
    std::map<std::string, int> ids;
    for (const char* id :
         {"Sprites/button", "Sprites/button_hover", "Sprites/buttons", "Sprites/sheet",
          "Backgrounds/sky", "Backgrounds/skye", "Scenes/main_menu", "Scenes/exit", "Scenes/escape",
          "a", "ab", "b", "", "\xC3\xA9t\xC3\xA9", "Sprites/t_1", "Sprites/t_12", "Sprites/t_21",
          "Sprites/t_9"}) {
        ids[id] = 0;
    }
    const Suggestions suggestions(ids);
    std::vector<std::string> wrongs = {"Sprites/buton",
                                       "Sprites/button_hovr",
                                       "Sprites/buttonz",
                                       "Backgrounds/sk",
                                       "Backgrounds/skyy",
                                       "Scenes/exi",
                                       "Scenes/escap",
                                       "Scenes/main",
                                       "x",
                                       "",
                                       "aa",
                                       "ba",
                                       "\xC3\xA9t",
                                       "Sprites/t_2",
                                       "Sprites/t_",
                                       "Sprites/t_123",
                                       "sprites/button",
                                       "Scenes/nowhere",
                                       "Sprites/t_1/two",
                                       "zzzzzzzzzz"};
    for (const auto& [id, unused] : ids) {  // each id one edit away, three ways
        wrongs.push_back(id + "x");
        if (!id.empty()) {
            wrongs.push_back(id.substr(1));
            wrongs.push_back("q" + id.substr(1));
        }
    }
    for (const std::string& wrong : wrongs) {
        EXPECT_EQ(suggestions.For(wrong), EveryId(wrong, ids)) << wrong;
        EXPECT_EQ(suggestions.For(wrong), EveryId(wrong, ids)) << wrong << ", asked again";
    }
    EXPECT_EQ(suggestions.For("Sprites/buton"), "; did you mean \"Sprites/button\"?");
    EXPECT_EQ(Suggestions().For("anything"), "");
}

// Short ids over a small alphabet, so that near misses of every kind abound.
TEST(Suggest, FindsWhatTryingEveryIdFindsAmongManyNearIds) {
    std::mt19937 random(21);
    auto word = [&](std::size_t most) {
        std::string text(random() % (most + 1), ' ');
        for (char& ch : text) {
            ch = "ab/"[random() % 3];
        }
        return text;
    };
    std::map<std::string, int> ids;
    for (int i = 0; i < 300; ++i) {
        ids[word(8)] = 0;
    }
    const Suggestions suggestions(ids);
    for (int i = 0; i < 2000; ++i) {
        const std::string wrong = word(10);
        EXPECT_EQ(suggestions.For(wrong), EveryId(wrong, ids)) << wrong;
    }
}

namespace {

// Processor time of one question, other work on the machine aside.
double SecondsFor(const Suggestions& suggestions, const std::string& wrong, std::string& answer) {
    const std::clock_t start = std::clock();
    answer = suggestions.For(wrong);
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

}  // namespace

// A wrong id costs its length plus the ids near it, not their product: a 100 KB target beside
// 10,000 scene ids that begin as it does.
TEST(Suggest, ALongWrongIdCostsItsLengthOnce) {
    std::map<std::string, int> ids;
    for (int i = 0; i < 10000; ++i) {
        ids["Scenes/room_" + std::to_string(i)] = 0;
    }
    const Suggestions suggestions(ids);
    std::string answer;
    EXPECT_LT(SecondsFor(suggestions, "Scenes/room_" + std::string(100000, '7'), answer), 0.5);
    EXPECT_EQ(answer, "");
}

// Ids are as long as a scene file makes them (sprite ids): one of 100 KB, one letter off the
// wrong one, is found without a step per character on the stack or a row per character in
// memory.
TEST(Suggest, IdsOfAnyLength) {
    std::string wrong = "sprite_";
    for (std::size_t i = 0; wrong.size() < 100000; ++i) {
        wrong += static_cast<char>('a' + i % 26);
    }
    std::map<std::string, int> ids;
    std::string near = wrong;
    near.back() = '!';
    ids[near] = 0;
    for (int i = 0; i < 10; ++i) {  // more ids along the same way, each far from it at the end
        ids[wrong.substr(0, wrong.size() / 2 + static_cast<std::size_t>(i) * 1000) + "#"] = 0;
    }
    std::string answer;
    EXPECT_LT(SecondsFor(Suggestions(ids), wrong, answer), 2.0);
    EXPECT_EQ(answer, "; did you mean \"" + near + "\"?");
}
