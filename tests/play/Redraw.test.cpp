// When the main loop draws, over plain values.
#include "play/Redraw.hpp"

#include <gtest/gtest.h>

TEST(Redraw, MustPresentTable) {
    const struct {
        const char* name;
        // Holds the version last presented, or nullopt when there is none yet. A frame is due when
        // there is none, when the versions differ, or when the window is damaged, even at an equal
        // version.
        std::optional<std::uint64_t> last;
        std::uint64_t version;
        bool damaged;
        bool present;
    } cases[] = {
        {"the first frame", std::nullopt, 1, false, true},
        {"nothing changed", 1, 1, false, false},
        {"another version: a scene, the same one again, a hover state", 1, 2, false, true},
        {"the window damaged", 1, 1, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MustPresent(c.last, c.version, c.damaged), c.present) << c.name;
    }
}
