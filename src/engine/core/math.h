// Small value types shared by every engine layer.
#pragma once

#include <cmath>

namespace engine {

/// A point or direction on the plane, in world units unless said otherwise.
struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  /// The origin.
  constexpr Vec2() = default;
  /// The point (px, py).
  constexpr Vec2(float px, float py) : x(px), y(py) {}

  // Component-wise arithmetic; * and / scale both coordinates.
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr bool operator==(const Vec2&) const = default;
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }

  /// Euclidean length.
  float Length() const { return std::sqrt(x * x + y * y); }
};

/// A position with depth; z orders nothing (sorting layers do), it is kept for the scenes.
struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  /// The origin.
  constexpr Vec3() = default;
  /// The point (px, py, pz).
  constexpr Vec3(float px, float py, float pz = 0.0f) : x(px), y(py), z(pz) {}
  /// A plane point lifted to depth pz.
  constexpr explicit Vec3(Vec2 v, float pz = 0.0f) : x(v.x), y(v.y), z(pz) {}

  // Component-wise arithmetic; * scales every coordinate.
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3&) const = default;

  /// The x and y of this point.
  constexpr Vec2 XY() const { return {x, y}; }
};

/// A colour with straight (not premultiplied) alpha, each channel 0..1.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  constexpr bool operator==(const Color&) const = default;
};

}  // namespace engine
