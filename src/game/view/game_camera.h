// The play camera: fitted to the screen once, then scrolled to follow the lowest bubble.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/services/device.h"

namespace engine {
class Camera;
}

namespace Game {

/// Fits the view to the screen above the advert banner (when one is shown): the whole width
/// of the field with the outer bubbles of its full rows (VIEW_WIDTH) and, under the room the
/// HUD takes at the top, at least the field's 12.8 units of height. Where the screen is too
/// squat for both, the height wins and the view shows more than that width (the field's edges
/// are drawn); extra height is spent on the grid above. Scrolls in steps of 0.08 so that the
/// bottom edge of the view ends 6.4 units below the lowest bubble. Whenever the screen's size
/// or the banner changes, the fit is made again as at the start, keeping the bubble the view
/// was scrolled to 6.4 units above the bottom edge. Add it after the Camera on the same object.
class CGameCamera : public engine::Component {
 public:
  /// Canvas units the HUD takes at the top of the play scene's 800-unit-wide interface: its
  /// buttons reach 165 down, and a little more keeps the top row clear of them.
  static constexpr float HUD_ROOM = 170.0f;
  /// World units the view shows across at least: the field's 8, and on each side the half
  /// bubble by which the outer bubbles of a full row (centred on the field's edges) reach past it.
  static constexpr float VIEW_WIDTH = 8.8f;
  /// The play scene's interface canvas width (before it is widened for squat screens).
  static constexpr float CANVAS_WIDTH = 800.0f;

  /// The orthographic play camera of this object (found when the object wakes).
  engine::Camera* camera = nullptr;
  /// (12.8 - visible height) / 2: how far the view's centre sits above the play field's.
  float m_fPositionOffset = 0.0f;

  /// How the view fits a screen.
  struct SFit {
    /// World units shown from the view's bottom edge to the top of the screen.
    float fVisibleHeight = 12.8f;
    /// Screen pixels per world unit.
    float fPixelsPerUnit = 1.0f;
    /// Screen pixels along the bottom the view keeps clear of (the banner's).
    int nBottomInset = 0;
    /// The visible height a view just the field's 8 units wide would have (at most
    /// fVisibleHeight): what play spaces itself by, so that the half bubble shown at each
    /// side of a tall screen changes nothing in play.
    float fFieldHeight = 12.8f;
  };
  /// The fit for a screen with a banner of nBannerHeight pixels along its bottom (0: none).
  static SFit Fit(engine::PixelSize sScreen, int nBannerHeight = 0);
  /// The fit for the device's screen (540 x 960 when there is no device) and the banner
  /// the advertising controller shows, if any.
  static SFit Fit();
  /// The visible height over the field's width, 8: the ratio the play field is fitted for.
  static float AspectRatio(engine::PixelSize sScreen, int nBannerHeight = 0);
  /// The same for the device's screen and banner.
  static float AspectRatio();
  /// The world y at which a panel (and the camera at rest) sits: (12.8 - 8r) / 2.
  static float PositionOffset(float fRatio);

  /// Fits the camera: half-height 4r, the position offset and the banner's inset.
  void Awake() override;
  /// Fits the camera again when the screen's size or the banner changed since the last fit.
  void Update() override;
  /// Calls fnRefit after each later fit, once the camera has its new size and place: for what
  /// the scene laid out by the view (its bottom edge, the field's edges, the grid's limits).
  void OnRefit(std::function<void()> fnRefit) { m_rOnRefit.push_back(std::move(fnRefit)); }

  /// Overwrites sVector with the world (x, y) under the current touch; its value is not read.
  void ScreenToWorldPoint(engine::Vec2& sVector) const;

  /// Scrolls, 0.08 units a frame at most, until the view's bottom edge lies 6.4 below fPosition
  /// (the world y of the lowest bubble); the last step snaps onto the target.
  engine::Routine CoScrollToBottomBubble(float fPosition);

  /// The visible height in world units (8r).
  float VisibleHeight() const { return m_fVisibleHeight; }
  /// The visible height of the same fit for the field's 8-unit width (SFit::fFieldHeight).
  float FieldHeight() const { return m_fFieldHeight; }

 private:
  /// The device's screen and the banner's height now (540 x 960 and 0 without them).
  static engine::PixelSize CurrentScreen();
  static int CurrentBanner();
  void Apply(const SFit& sFit);

  float m_fVisibleHeight = 12.8f;
  float m_fFieldHeight = 12.8f;
  engine::PixelSize m_sFittedScreen{};
  int m_nFittedBanner = 0;
  std::vector<std::function<void()>> m_rOnRefit;
};

}  // namespace Game
