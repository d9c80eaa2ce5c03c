// When the main loop draws, over plain values.
#include "play/Redraw.hpp"

#include <gtest/gtest.h>

TEST(Redraw, MustPresentTable) {
    using Seconds = std::chrono::duration<double>;
    const Seconds now(0.016);
    const Seconds heal = kHealTime;
    const struct {
        const char* name;
        std::optional<std::uint64_t> last;
        std::uint64_t version;
        bool damaged;
        Seconds since;
        bool present;
    } cases[] = {
        {"the first frame", std::nullopt, 1, false, now, true},
        {"nothing changed", 1, 1, false, now, false},
        {"another version: a scene, the same one again, a hover state", 1, 2, false, now, true},
        {"the window damaged", 1, 1, true, now, true},
        {"just under the heal interval", 1, 1, false, heal * 0.99, false},
        {"the heal interval", 1, 1, false, heal, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MustPresent(c.last, c.version, c.damaged, c.since), c.present) << c.name;
    }
}
