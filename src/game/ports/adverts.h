// What the game asks of the advertising: an interstitial at a level's start, and the room the
// banner takes at the bottom of the screen.
#pragma once

namespace Game {

/// The adverts as the game sees them. The application's advertising controller registers
/// itself as the one port while it lives; without one there are no adverts.
class CAdvertsPort {
 public:
  /// The registered port, or null.
  static CAdvertsPort* Get() { return m_rPort; }
  /// Registers rPort (null: none).
  static void Set(CAdvertsPort* rPort) { m_rPort = rPort; }
  virtual ~CAdvertsPort() = default;

  /// Shows an interstitial, if one is loaded.
  virtual void ShowInterstitial() = 0;
  /// True while an interstitial covers the game.
  virtual bool InterstitialShowing() const = 0;
  /// Screen pixels the banner takes along the bottom (0 without a banner).
  virtual int BannerHeight() const = 0;

 private:
  static inline CAdvertsPort* m_rPort = nullptr;
};

}  // namespace Game
