// "Did you mean": the closest id, by a search over sorted prefixes, equals trying every id.
#include "tools/check/Suggest.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Every id tried in turn: the closest within the limit, the smallest on a tie.
std::string EveryId(const std::string& wrong, const std::map<std::string, int>& ids) {
    std::string best;
    // One past the greatest distance accepted, and at most 3. A name of 1 byte gives 1, so just
    // distance 0 passes; 3 bytes give 2; 4 bytes or more give 3, which lets two edits through.
    std::size_t bestDistance = std::min<std::size_t>(3, wrong.size() / 2 + 1);
    for (const auto& [id, unused] : ids) {
        const std::size_t d = EditDistance(wrong, id);
        // The strict comparison keeps the first of several equally close ids, and the map hands
        // them out in ascending order.
        if (d < bestDistance) {
            best = id;
            bestDistance = d;
        }
    }
    // An empty best means that no id was close enough, or that the empty id itself was the
    // closest. Both give no suggestion.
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
        // The empty id takes the first way alone, since substr(1) throws on an empty string. For
        // the id that begins with a two-byte letter, substr(1) leaves half of that letter in
        // front.
        if (!id.empty()) {
            wrongs.push_back(id.substr(1));
            wrongs.push_back("q" + id.substr(1));
        }
    }
    for (const std::string& wrong : wrongs) {
        EXPECT_EQ(suggestions.For(wrong), EveryId(wrong, ids)) << wrong;
        // One object answers all the questions, so an answer must not depend on what was asked
        // before.
        EXPECT_EQ(suggestions.For(wrong), EveryId(wrong, ids)) << wrong << ", asked again";
    }
    // Fixed answers beside the comparison, which would pass if both searches were wrong alike.
    // "Sprites/button" is one edit away here, "Sprites/buttons" two.
    EXPECT_EQ(suggestions.For("Sprites/buton"), "; did you mean \"Sprites/button\"?");
    EXPECT_EQ(Suggestions().For("anything"), "");
}
