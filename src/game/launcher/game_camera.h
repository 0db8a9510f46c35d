// The play camera: fitted to the screen once, then scrolled to follow the lowest bubble.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/platform/device.h"

namespace engine {
class Camera;
}

namespace Game {

/// Shows the whole 8-unit width on screens from 3:2 to 2:1 (height over width) and spends any
/// extra height on the grid above; scrolls in steps of 0.08 so that the bottom edge of the view
/// ends 6.4 units below the lowest bubble. Add it after the Camera on the same object.
class CGameCamera : public engine::Component {
 public:
  /// The orthographic play camera of this object (found when the object wakes).
  engine::Camera* camera = nullptr;
  /// (12.8 - visible height) / 2: how far the view's centre sits above the play field's.
  float m_fPositionOffset = 0.0f;

  /// Height over width of a screen, clamped to 1.5..2.0: the ratio the play field is fitted for.
  static float AspectRatio(engine::PixelSize sScreen);
  /// The same for the device's screen (540 x 960 when there is no device).
  static float AspectRatio();
  /// The world y at which a panel (and the camera at rest) sits: (12.8 - 8r) / 2.
  static float PositionOffset(float fRatio);

  /// Fits the camera: half-height 4r and the position offset.
  void Awake() override;

  /// Overwrites sVector with the world (x, y) under the current touch; its value is not read.
  void ScreenToWorldPoint(engine::Vec2& sVector) const;

  /// Scrolls, 0.08 units a frame at most, until the view's bottom edge lies 6.4 below fPosition
  /// (the world y of the lowest bubble); the last step snaps onto the target.
  engine::Routine CoScrollToBottomBubble(float fPosition);

  /// The visible height in world units (8r).
  float VisibleHeight() const { return m_fVisibleHeight; }

 private:
  float m_fVisibleHeight = 12.8f;
};

}  // namespace Game
