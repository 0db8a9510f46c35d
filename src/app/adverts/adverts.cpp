/*
 * Runs the banner and two alternating interstitials on the engine's advertising service. Awake
 * registers the controller, Start builds one request and the adverts that use it, and each
 * ShowInterstitial call shows at most one advert and refills the empty ones. Without a service
 * Start leaves the advert pointers null, and the other methods test for that.
 */
#include "app/adverts/adverts.h"

#include "app/flow/consent.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/services/device.h"

CAdverts* CAdverts::m_rInstance = nullptr;

CAdverts* CAdverts::Instance() { return m_rInstance; }

bool CAdverts::Served() { return engine::GetAdverts() != nullptr; }

// Repeats the unregistering of OnDestroy for an object that goes without it. The comparisons keep
// a controller registered later in place.
CAdverts::~CAdverts() {
  if (m_rInstance == this) m_rInstance = nullptr;
  if (Game::CAdvertsPort::Get() == this) Game::CAdvertsPort::Set(nullptr);
}

void CAdverts::Awake() {
  m_rInstance = this;
  Game::CAdvertsPort::Set(this);
  engine::GetScenes().MarkPersistent(&Object());
}

void CAdverts::Start() {
  engine::Adverts* rService = engine::GetAdverts();
  if (rService == nullptr) return;
  rService->Initialise([] {});

  request = rService->BuildRequest();
  const engine::Device* rDevice = engine::GetDevice();
  // Without a device the language is empty, and the stored answer is still passed on.
  const std::string szLanguage = rDevice != nullptr ? rDevice->Language() : std::string();
  request.nonPersonalised =
      App::WantsNonPersonalisedAdverts(szLanguage, engine::GetSettings().GetString(App::GDPR_KEY, ""));

  const engine::AdSize sBannerSize = rService->PortraitAnchoredAdaptiveBannerSize(engine::Adverts::kFullWidth);
  banner = rService->CreateBanner(BannerID, sBannerSize, engine::AdPosition::Bottom);
  banner->Load(request);
  m_nBannerHeight = sBannerSize.height > 0 ? sBannerSize.height : 0;
  interstitial1 = rService->CreateInterstitial(InterstitialID);
  interstitial1->Load(request);
  // Not loaded here: the first ShowInterstitial call asks for it.
  interstitial2 = rService->CreateInterstitial(InterstitialID);
  toggle = TYPE::INTERSTITIAL1;
}

void CAdverts::ShowInterstitial() {
  if (!interstitial1 || !interstitial2) return;
  engine::AdInterstitial* rTurn = toggle == TYPE::INTERSTITIAL1 ? interstitial1.get() : interstitial2.get();
  engine::AdInterstitial* rOther = toggle == TYPE::INTERSTITIAL1 ? interstitial2.get() : interstitial1.get();
  if (rTurn->IsLoaded()) {
    rTurn->Show();
    // The turn passes only when its owner was shown. With toggle at INTERSTITIAL1 and only the
    // second loaded, the second shows and toggle stays at INTERSTITIAL1.
    toggle = toggle == TYPE::INTERSTITIAL1 ? TYPE::INTERSTITIAL2 : TYPE::INTERSTITIAL1;
  } else if (rOther->IsLoaded()) {
    // The other one stands in; the one whose turn it was keeps it.
    rOther->Show();
  }
  if (!interstitial1->IsLoaded()) interstitial1->Load(request);
  if (!interstitial2->IsLoaded()) interstitial2->Load(request);
}

bool CAdverts::InterstitialShowing() const {
  return (interstitial1 && interstitial1->IsShowing()) || (interstitial2 && interstitial2->IsShowing());
}

void CAdverts::OnDestroy() {
  if (interstitial2) interstitial2->Destroy();
  if (interstitial1) interstitial1->Destroy();
  if (banner) banner->Destroy();
  interstitial2.reset();
  interstitial1.reset();
  banner.reset();
  // The play view gets the banner's room back.
  m_nBannerHeight = 0;
  if (m_rInstance == this) m_rInstance = nullptr;
  if (Game::CAdvertsPort::Get() == this) Game::CAdvertsPort::Set(nullptr);
}
