// Where the launcher's pieces sit and how they are drawn over each other.
#pragma once

#include "engine/core/math.h"

namespace Game {

/// Layout of the launcher. Positions are in the frame of the view's bottom edge (x 0 at the
/// centre, y up), which moves with the camera, unless said otherwise.
class CLauncherLayout {
 public:
  /// Every launcher piece draws on this sorting layer, above the grid's bubbles.
  static constexpr const char* SORTING_LAYER = "Foreground";
  /// Back to front: squirrel and stock, arms, knots, guide, sparkle trail and the shots-left
  /// badge, shooter and the badge's number (a text label's order, 5), sights. The badge sits
  /// off to the side, clear of the shooter and the sights.
  static constexpr int ORDER_SQUIRREL = 0;
  static constexpr int ORDER_STOCK = 0;
  static constexpr int ORDER_ARMS = 1;
  static constexpr int ORDER_KNOTS = 2;
  static constexpr int ORDER_GUIDE = 3;
  static constexpr int ORDER_TRAIL = 4;
  static constexpr int ORDER_NUMBER = 4;
  static constexpr int ORDER_SHOOTER = 5;
  static constexpr int ORDER_SIGHTS = 6;

  /// The crossbow's pivot (where the loaded shooter rests) above the view's bottom edge: its
  /// stock stands on the ground line of the backgrounds, 1.4 above the edge.
  static constexpr engine::Vec2 CROSSBOW{0.0f, 3.65f};
  /// Bow pieces in the crossbow's frame.
  static constexpr engine::Vec2 LEFT_ARM{-0.18f, -0.42f};
  static constexpr engine::Vec2 RIGHT_ARM{0.18f, -0.42f};
  /// Where the first sight dot sits in the crossbow's frame: just above the loaded shooter.
  static constexpr engine::Vec2 SIGHTS{0.0f, 0.7f};
  /// Number of aiming dots, 0.6 apart: enough to reach the grid on the tallest view.
  static constexpr int TOTAL_SIGHTS = 20;

  /// The paw (Grasp) relative to the crossbow's pivot, where the toss starts: a shooter
  /// thrown from here with force (2.8, 3.6) at mass 0.01 and gravity scale 2 is at the pivot
  /// 0.3 s later, as the squirrel hands it over.
  static constexpr engine::Vec2 GRASP_FROM_CROSSBOW{-1.62f, -1.21f};
  /// The paw in the squirrel's frame (its art holds the shooter there).
  static constexpr engine::Vec2 GRASP_IN_SQUIRREL{0.70f, -0.32f};

  /// The shots-left badge, right of the crossbow and above the husks along the ground.
  static constexpr engine::Vec2 SHOOTER_NUMBER{2.4f, 2.3f};

  /// Backgrounds are 24 units tall with their ground line 5 below their centre; the centre sits
  /// this far above the view's bottom edge, so the ground stays under the launcher.
  static constexpr float BACKGROUND_CENTRE = 6.4f;

  /// |x| of the play field's side edges, the walls of the 8-unit field: a shot turns back with
  /// its centre 3.8 out, its rim on the rail drawn just inside the edge.
  static constexpr float FIELD_EDGE = 4.0f;
  /// The edges are drawn on the background's layer, over the picture and under everything
  /// else: a shade over whatever lies beyond the field and a rail along each edge.
  static constexpr int ORDER_EDGE_SHADE = 1;
  static constexpr int ORDER_EDGE_RAIL = 2;
  /// Width of the rail drawn just inside each edge (inside, so a view exactly as wide as the
  /// field shows it too).
  static constexpr float EDGE_RAIL_WIDTH = 0.12f;

  /// Mass of a shooter: a full pull (force 6.4 for one 0.02 s step) sends it off at 12.8 units/s.
  static constexpr float SHOOTER_MASS = 0.01f;
};

}  // namespace Game
