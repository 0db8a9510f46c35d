// The catchers along the bottom of the view and the walls that keep every gem in play.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace Game {

class CGridRules;
class CHusk;

/// Eight husks across the bottom of the view, worth 10, 1, 2, 5, 5, 2, 1, 10 from left to
/// right: the higher the value, the fewer gems find it. The small golden tens sit in the
/// corners under a sloped stick that turns away the gems sliding down the walls; the fives
/// under the launcher get the gems that fall nearly straight, while most gems are pushed out
/// towards the ones and twos. Posts with round knobs stand between the husks, tall side walls
/// keep gems in the field, there is no flat ledge anywhere, and each husk's trigger reaches
/// up to the knobs, so that no gem can balance on a knob or jam against one: every gem ends
/// in a husk. The cups' rims are on the ground line, below the launcher that stands on it.
///
/// Everything is built under one object that is a child of the camera's object, placed from
/// the view's bottom edge, so it moves with the view when the camera scrolls.
class CHusksLayout {
 public:
  /// The y of the ground line (the cups' rims) above the view's bottom edge.
  static constexpr float GROUND = 1.4f;
  /// x of the posts between the husks. None is on a cell's x (a multiple of 0.4), so a gem
  /// dropped straight down from a bubble never meets a knob dead centre.
  static constexpr std::array<float, 7> POSTS = {-3.45f, -2.65f, -1.25f, 0.05f, 1.25f, 2.65f, 3.45f};
  /// Values of the husks from left to right (between the side walls and the posts).
  static constexpr std::array<std::int32_t, 8> VALUES = {10, 1, 2, 5, 5, 2, 1, 10};
  /// Radius of a post's knob and its centre above the view's bottom edge.
  static constexpr float KNOB_RADIUS = 0.0675f;
  static constexpr float KNOB_HEIGHT = 1.55f;
  /// Inner faces of the side walls.
  static constexpr float WALL = 4.0f;
  /// The sloped stick out of each side wall above the corner husk: from the wall at this
  /// height down towards the middle to its tip. Gems sliding down a wall are turned inwards;
  /// a ten takes only gems that come down between the tip and the post. (Right side; the
  /// left one is its mirror.)
  static constexpr float LIP_ROOT = 2.7f;
  static constexpr float LIP_TIP_X = 3.7f;
  static constexpr float LIP_TIP_Y = 2.3f;

  /// What was built.
  struct SLayout {
    /// The object everything hangs from (a child of the camera's object).
    engine::SceneObject* rRoot = nullptr;
    /// The husks from left to right.
    std::vector<CHusk*> rHusks;
  };

  /// Builds the husks, posts and walls under rCameraObject for the grid rGrid. The view's
  /// bottom edge is read from the Camera on rCameraObject (half its height below it; 6.4
  /// without a camera).
  static SLayout Build(engine::Scene& rScene, engine::SceneObject* rCameraObject, CGridRules* rGrid);
};

}  // namespace Game
