// Drawing the advertising stand-in and letting the player close its card.
#pragma once

#include "engine/input/input.h"
#include "engine/render/draw_list.h"
#include "engine/services/adverts.h"

namespace engine::backend {

/// Draws what LocalAdverts has on screen (the banner strip, the interstitial card) over the
/// game, and takes presses and the back key while the card shows: either closes it.
class AdvertOverlay : public Overlay, public PointerModal {
 public:
  /// Shows what `adverts` has on screen.
  explicit AdvertOverlay(LocalAdverts& adverts) : adverts_(adverts) {}

  /// The banner strip and the card, in screen pixels.
  void AppendOverlay(DrawList& list, PixelSize screen) override;
  /// True while the card shows.
  bool Active() const override { return adverts_.InterstitialShowing(); }
  /// A tap closes the card.
  void OnTap() override { adverts_.CloseInterstitial(); }
  /// So does the back key.
  void OnBack() override { adverts_.CloseInterstitial(); }

 private:
  LocalAdverts& adverts_;
};

}  // namespace engine::backend
