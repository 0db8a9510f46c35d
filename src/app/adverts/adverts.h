// Advertising: one banner along the bottom for the whole run, and interstitials at level starts.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/services/adverts.h"
#include "game/ports/adverts.h"

/// Talks to the advertising service: a banner view shown for the whole run and two
/// interstitials that take turns, so that one can load while the other is shown. Created once
/// per run; its object survives scene loads. It is the game's adverts port while it lives.
///
/// Every request asks for non-personalised adverts when the player answered "No" to the
/// consent question, or speaks a consent language and gave no answer.
class CAdverts : public engine::Component, public Game::CAdvertsPort {
 public:
  enum class TYPE { INTERSTITIAL1 = 0, INTERSTITIAL2 = 1 };

  /// The ad network's ids, settings of the build (empty unless the build sets them).
  static constexpr const char* AppID = HEXPOP_AD_APP_ID;
  static constexpr const char* BannerID = HEXPOP_AD_BANNER_ID;
  static constexpr const char* InterstitialID = HEXPOP_AD_INTERSTITIAL_ID;

  std::unique_ptr<engine::AdInterstitial> interstitial1;
  std::unique_ptr<engine::AdInterstitial> interstitial2;
  std::unique_ptr<engine::AdBanner> banner;
  /// The one request, built when the controller starts and reused for every load.
  engine::AdRequest request;
  /// Whose turn it is to be shown.
  TYPE toggle = TYPE::INTERSTITIAL1;

  /// The live controller, or null before it is made and after it is destroyed.
  static CAdverts* Instance();
  /// True when the run has an advertising service. Without one there is no banner, no
  /// interstitial, no room kept for a banner and no consent question.
  static bool Served();

  /// Shows the interstitial whose turn it is (else the other one, if loaded), then asks every
  /// unloaded interstitial to load again. At most one advert is shown per call.
  void ShowInterstitial() override;
  /// True while an interstitial covers the game (until the player closes it).
  bool InterstitialShowing() const override;
  /// Screen pixels the banner takes along the bottom (0 without a banner): the play view
  /// keeps clear of them. Fixed when the banner view is made, before any advert arrives, so
  /// the layout does not jump when one does.
  int BannerHeight() const override { return m_nBannerHeight; }

  ~CAdverts() override;
  /// Becomes the Instance and the adverts port, and moves its object to the persistent scene.
  void Awake() override;
  /// Starts the service, builds the request, shows the banner and loads the first interstitial.
  void Start() override;
  /// Destroys the second interstitial, the first, then the banner.
  void OnDestroy() override;
  std::string TypeName() const override { return "CAdverts"; }

 private:
  static CAdverts* m_rInstance;
  int m_nBannerHeight = 0;
};
