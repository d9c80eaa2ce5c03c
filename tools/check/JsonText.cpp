/*
 * Writes a value as compact JSON in one loop, keeping the containers still open in a vector on the
 * heap instead of on the call stack. Scalars and keys go through dump(), which has no levels to
 * descend there.
 */
#include "tools/check/JsonText.hpp"

#include <vector>

using nlohmann::json;

std::string JsonText(const json& value) {
    struct Open {
        const json* container;
        json::const_iterator next;
    };
    std::vector<Open> open;
    std::string text;
    const json* at = &value;
    for (;;) {
        if (at != nullptr) {
            if (at->is_structured()) {
                text += at->is_object() ? '{' : '[';
                open.push_back({at, at->cbegin()});
            } else {
                text += at->dump();
            }
            at = nullptr;
        }
        if (open.empty()) {
            return text;
        }
        Open& top = open.back();
        if (top.next == top.container->cend()) {
            text += top.container->is_object() ? '}' : ']';
            open.pop_back();
            continue;
        }
        if (top.next != top.container->cbegin()) {
            text += ',';
        }
        if (top.container->is_object()) {
            text += json(top.next.key()).dump();
            text += ':';
        }
        at = &*top.next;
        // Must come before the next turn: a push_back there may move the vector's elements and
        // leave top dangling.
        ++top.next;
    }
}
