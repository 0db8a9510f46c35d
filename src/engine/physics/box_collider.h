// A box collider: rectangles for touch areas, walls and catchers.
#pragma once

#include "engine/physics/collider.h"

namespace engine::physics {

/// An axis-aligned (in the object's frame) rectangle of the given full size around the offset.
class BoxCollider : public Collider {
 public:
  /// A 1 x 1 box unless told otherwise.
  explicit BoxCollider(Vec2 size = {1.0f, 1.0f}) : size_(size) {}

  /// Full width and height in the object's local units.
  Vec2 Size() const { return size_; }
  /// Sets the full width and height.
  void SetSize(Vec2 size);

 private:
  void CreateFixtures(b2Body& host, b2FixtureDef& def) override;
  bool ResizeFixtures() override;

  Vec2 size_;
};

}  // namespace engine::physics
