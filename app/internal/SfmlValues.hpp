#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "scenes/Geometry.hpp"

// The scenes' and the rules' plain values as SFML's, and back: the same fields, one to one.
template <typename T>
sf::Vector2<T> ToSfml(Vec2<T> v) {
    return {v.x, v.y};
}
template <typename T>
Vec2<T> FromSfml(sf::Vector2<T> v) {
    return {v.x, v.y};
}
template <typename T>
sf::Rect<T> ToSfml(const Rect<T>& r) {
    return {r.left, r.top, r.width, r.height};
}
template <typename T>
Rect<T> FromSfml(const sf::Rect<T>& r) {
    return {r.left, r.top, r.width, r.height};
}
