#pragma once

namespace engine {

// A point or an extent on the canvas, in canvas units.
struct Vec2 {
    float x { 0 };
    float y { 0 };

    friend Vec2 operator+(Vec2 a, Vec2 b) { return { a.x + b.x, a.y + b.y }; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return { a.x - b.x, a.y - b.y }; }
    friend Vec2 operator*(Vec2 a, float k) { return { a.x * k, a.y * k }; }
    friend Vec2 operator*(float k, Vec2 a) { return { a.x * k, a.y * k }; }
    Vec2& operator+=(Vec2 b)
    {
        x += b.x;
        y += b.y;
        return *this;
    }
    Vec2& operator-=(Vec2 b)
    {
        x -= b.x;
        y -= b.y;
        return *this;
    }
    friend bool operator==(Vec2, Vec2) = default;
};

} // namespace engine
