#include "play/Redraw.hpp"

bool MustPresent(std::optional<std::uint64_t> last, std::uint64_t now, bool damaged,
                 std::chrono::duration<double> sinceLastPresent) {
    return !last || *last != now || damaged || sinceLastPresent >= kHealTime;
}
