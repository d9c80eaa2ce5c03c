#pragma once

#include <algorithm>

// Places and sizes in the window and in images, as plain values. They have the fields of SFML's
// vectors and rectangles and, where a rule of play depends on it, SFML's arithmetic to the last
// bit, so that the shell converts them one to one and a rule judged here agrees with a picture
// drawn there.

template <typename T>
struct Vec2 {
    T x{};
    T y{};

    bool operator==(const Vec2& other) const { return x == other.x && y == other.y; }
    bool operator!=(const Vec2& other) const { return !(*this == other); }
};

using Vec2f = Vec2<float>;
using Vec2i = Vec2<int>;
using Vec2u = Vec2<unsigned>;

// A rectangle by its left and top edges and its size; a negative size lies before its edge.
template <typename T>
struct Rect {
    T left{};
    T top{};
    T width{};
    T height{};

    // As sf::Rect::contains: on each axis the smaller edge is in and the larger one out, whatever
    // the sign of the size; a rectangle of no width or height contains nothing.
    bool contains(Vec2<T> point) const {
        const T minX = std::min(left, static_cast<T>(left + width));
        const T maxX = std::max(left, static_cast<T>(left + width));
        const T minY = std::min(top, static_cast<T>(top + height));
        const T maxY = std::max(top, static_cast<T>(top + height));
        return point.x >= minX && point.x < maxX && point.y >= minY && point.y < maxY;
    }

    // As sf::Rect::intersects: whether the two overlap, and where (an empty rectangle if not).
    bool intersects(const Rect& other, Rect& overlap) const {
        const T left1 = std::min(left, static_cast<T>(left + width));
        const T right1 = std::max(left, static_cast<T>(left + width));
        const T top1 = std::min(top, static_cast<T>(top + height));
        const T bottom1 = std::max(top, static_cast<T>(top + height));
        const T left2 = std::min(other.left, static_cast<T>(other.left + other.width));
        const T right2 = std::max(other.left, static_cast<T>(other.left + other.width));
        const T top2 = std::min(other.top, static_cast<T>(other.top + other.height));
        const T bottom2 = std::max(other.top, static_cast<T>(other.top + other.height));
        const T interLeft = std::max(left1, left2);
        const T interTop = std::max(top1, top2);
        const T interRight = std::min(right1, right2);
        const T interBottom = std::min(bottom1, bottom2);
        if (interLeft < interRight && interTop < interBottom) {
            overlap = {interLeft, interTop, static_cast<T>(interRight - interLeft),
                       static_cast<T>(interBottom - interTop)};
            return true;
        }
        overlap = {};
        return false;
    }

    bool operator==(const Rect& other) const {
        return left == other.left && top == other.top && width == other.width &&
               height == other.height;
    }
    bool operator!=(const Rect& other) const { return !(*this == other); }
};

using IntRect = Rect<int>;
using FloatRect = Rect<float>;
