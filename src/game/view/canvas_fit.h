// Fits the interface canvas to screens wider than 3:2.
#pragma once

#include "engine/core/component.h"
#include "engine/services/device.h"

namespace engine {
class Canvas;
}

/// On a screen whose height over width q is below 1.5 the canvas reference becomes
/// (1200 / q, 1280), so that the interface keeps its height and gains width; otherwise the
/// scene's reference stays. Runs when its object wakes, and again whenever the screen's size
/// changes (a resized window, full screen), from the scene's own reference each time.
class CCanvas : public engine::Component {
 public:
  /// The canvas scaler to fit; null takes the Canvas on the same object when it wakes.
  explicit CCanvas(engine::Canvas* rScaler = nullptr) : scaler(rScaler) {}

  engine::Canvas* scaler = nullptr;

  /// Fits the scaler to the device's screen.
  void Awake() override;
  /// Refits the scaler when the device's screen changed size.
  void Update() override;
  /// Fits the scaler to a screen of the given size.
  void Fit(engine::PixelSize sScreen);

 private:
  /// The reference the scene gave the scaler, taken at the first fit; zero until then.
  engine::Vec2 m_sSceneReference{};
  /// The screen of the last fit.
  engine::PixelSize m_sFitted{};
};
