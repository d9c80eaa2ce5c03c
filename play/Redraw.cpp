/*
 * Versions are compared for inequality only, so their order never matters.
 */
#include "play/Redraw.hpp"

bool MustPresent(std::optional<std::uint64_t> last, std::uint64_t now, bool damaged) {
    return !last || *last != now || damaged;
}
