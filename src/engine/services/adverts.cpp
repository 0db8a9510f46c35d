/*
 * Simulates an advertising service in memory, driven by a clock that moves only in Advance.
 * Handles given to the caller hold just a slot number and the shared token, and forward their
 * calls to the service, which keeps the real state in views_. A load is started by Load, finished
 * by a later Advance and, for an interstitial, used up by Show. Calls and their outcomes are
 * appended to records_, and OnScreen derives what the overlay should draw from the current state.
 */
#include "engine/services/adverts.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The handles hold a token shared with the service, so that one used after the service is
// gone does nothing instead of reaching freed memory.
class LocalAdverts::Banner : public AdBanner {
 public:
  Banner(std::shared_ptr<LocalAdverts*> owner, int slot) : owner_(std::move(owner)), slot_(slot) {}
  // An explicit Destroy followed by this one is harmless: DestroyView ignores a view that is
  // already destroyed.
  ~Banner() override { Destroy(); }
  void Load(const AdRequest& request) override {
    if (*owner_) (*owner_)->Load(slot_, request);
  }
  void Destroy() override {
    if (*owner_) (*owner_)->DestroyView(slot_);
  }

 private:
  std::shared_ptr<LocalAdverts*> owner_;
  int slot_;
};

class LocalAdverts::Interstitial : public AdInterstitial {
 public:
  Interstitial(std::shared_ptr<LocalAdverts*> owner, int slot) : owner_(std::move(owner)), slot_(slot) {}
  ~Interstitial() override { Destroy(); }
  void Load(const AdRequest& request) override {
    if (*owner_) (*owner_)->Load(slot_, request);
  }
  bool IsLoaded() const override { return *owner_ && (*owner_)->IsLoaded(slot_); }
  void Show() override {
    if (*owner_) (*owner_)->Show(slot_);
  }
  bool IsShowing() const override { return *owner_ && (*owner_)->IsShowing(slot_); }
  void Destroy() override {
    if (*owner_) (*owner_)->DestroyView(slot_);
  }

 private:
  std::shared_ptr<LocalAdverts*> owner_;
  int slot_;
};

LocalAdverts::LocalAdverts(int screenWidth) : self_(std::make_shared<LocalAdverts*>(this)), screenWidth_(screenWidth) {}

// Clears the pointer inside the token, which every handle shares, so they all see at once that the
// service is gone.
LocalAdverts::~LocalAdverts() { *self_ = nullptr; }

void LocalAdverts::Add(std::string operation, const View* view, const AdRequest* request) {
  Record record;
  record.operation = std::move(operation);
  if (view) {
    record.unitId = view->unitId;
    record.slot = view->slot;
  }
  if (request) record.request = *request;
  record.time = clock_;
  records_.push_back(std::move(record));
}

void LocalAdverts::Initialise(std::function<void()> onComplete) {
  Add("initialise", nullptr);
  // An empty callback is replaced by one that does nothing, so Advance can call each entry without
  // testing it.
  pendingInit_.push_back(onComplete ? std::move(onComplete) : [] {});
}

AdRequest LocalAdverts::BuildRequest() {
  AdRequest request;
  Add("request", nullptr, &request);
  return request;
}

AdSize LocalAdverts::PortraitAnchoredAdaptiveBannerSize(int width) {
  // kFullWidth is -1, so it has to be recognised before negative widths are raised to 0.
  const int w = width == kFullWidth ? screenWidth_ : std::max(width, 0);
  // A phone is about 360 density-independent pixels wide; such banners are 50 to 90 of those high.
  const float density = std::max(w, 1) / 360.0f;
  // 360 * 0.15 is 54, already within the limits, so the height is 54 scaled by the density: a
  // width of 540 gives 1.5 * 54 = 81 pixels.
  const float heightDp = std::clamp(360.0f * 0.15f, 50.0f, 90.0f);
  return {w, static_cast<int>(std::lround(heightDp * density))};
}

std::unique_ptr<AdBanner> LocalAdverts::CreateBanner(const std::string& unitId, AdSize size, AdPosition position) {
  View view;
  view.slot = static_cast<int>(views_.size()) + 1;
  view.banner = true;
  view.unitId = unitId;
  view.size = size;
  view.position = position;
  views_.push_back(view);
  Add("banner-create", &views_.back());
  return std::make_unique<Banner>(self_, view.slot);
}

std::unique_ptr<AdInterstitial> LocalAdverts::CreateInterstitial(const std::string& unitId) {
  View view;
  view.slot = static_cast<int>(views_.size()) + 1;
  view.unitId = unitId;
  views_.push_back(view);
  Add("interstitial-create", &views_.back());
  return std::make_unique<Interstitial>(self_, view.slot);
}

// Slots are positions in views_ plus one, which leaves 0 to mean none. Views are marked destroyed
// but not erased, so a slot is never reused. The pointer returned lasts only until the next view
// is created, as the vector may then move its contents.
LocalAdverts::View* LocalAdverts::Find(int slot) {
  return slot >= 1 && slot <= static_cast<int>(views_.size()) ? &views_[static_cast<std::size_t>(slot - 1)] : nullptr;
}

const LocalAdverts::View* LocalAdverts::Find(int slot) const { return const_cast<LocalAdverts*>(this)->Find(slot); }

void LocalAdverts::Load(int slot, const AdRequest& request) {
  View* view = Find(slot);
  if (!view || view->destroyed) return;
  Add(view->banner ? "banner-load" : "interstitial-load", view, &request);
  // Set before the early return, so a repeated load is still recorded and its choice still decides
  // the label, though the timer keeps running.
  view->nonPersonalised = request.nonPersonalised;
  // A second load while one is on its way changes nothing, as with a real service.
  if (view->loading) return;
  view->loading = true;
  // The delay is copied here, so a later SetLoadDelay does not affect this load. Even a delay of 0
  // waits for the next Advance.
  view->remaining = loadDelay_;
}

bool LocalAdverts::IsLoaded(int slot) const {
  const View* view = Find(slot);
  return view && !view->destroyed && view->loaded;
}

void LocalAdverts::Show(int slot) {
  View* view = Find(slot);
  if (!view || view->destroyed || view->banner) return;
  // Only one interstitial can cover the game at a time; a refused attempt is recorded and keeps
  // any loaded advert for later.
  if (!view->loaded || showing_ != 0) {
    Add("interstitial-show-ignored", view);
    return;
  }
  Add("interstitial-show", view);
  view->loaded = false;  // an interstitial advert is shown once
  showing_ = slot;
}

void LocalAdverts::CloseInterstitial() {
  if (showing_ == 0) return;
  Add("interstitial-closed", Find(showing_));
  showing_ = 0;
}

void LocalAdverts::DestroyView(int slot) {
  View* view = Find(slot);
  if (!view || view->destroyed) return;
  view->destroyed = true;
  view->loading = false;
  view->loaded = false;
  // Destroying the advert on show also uncovers the game, but records no "interstitial-closed".
  if (showing_ == slot) showing_ = 0;
  Add(view->banner ? "banner-destroy" : "interstitial-destroy", view);
}

void LocalAdverts::Advance(float seconds) {
  clock_ += seconds;
  if (!pendingInit_.empty()) {
    // The list is taken out before the calls, so a callback that calls Initialise again queues for
    // the next Advance instead of changing the list being walked.
    auto callbacks = std::move(pendingInit_);
    pendingInit_.clear();
    Add("initialised", nullptr);
    for (auto& callback : callbacks) callback();
  }
  // Runs after the callbacks, so a load started in one already loses this step's time: 0.5 s with
  // a step of 0.1 leaves 0.4. The loop appends to records_ only, so views_ stays put while it is
  // walked.
  for (View& view : views_) {
    if (!view.loading) continue;
    view.remaining -= seconds;
    // The small tolerance absorbs float rounding when many steps add up to the delay.
    if (view.remaining > 1e-6f) continue;
    view.loading = false;
    // Read on completion, so loads already on their way fail too. A failure leaves loaded as it
    // was, so a banner loaded earlier stays up.
    if (failLoads_) {
      Add(view.banner ? "banner-failed" : "interstitial-failed", &view);
    } else {
      view.loaded = true;
      Add(view.banner ? "banner-loaded" : "interstitial-loaded", &view);
    }
  }
}

void LocalAdverts::Draw() {
  if (Engine::Exists()) Advance(Engine::Current().time.UnscaledDelta());
}

int LocalAdverts::Count(const std::string& operation) const {
  return static_cast<int>(
      std::count_if(records_.begin(), records_.end(), [&](const Record& r) { return r.operation == operation; }));
}

LocalAdverts::Screen LocalAdverts::OnScreen() const {
  Screen screen;
  // There is room for one banner in the result, so with several loaded the one created last wins.
  for (const View& view : views_) {
    if (view.banner && view.loaded && !view.destroyed) {
      screen.bannerShown = true;
      screen.bannerSize = view.size;
      screen.bannerPosition = view.position;
      screen.bannerLabel = view.nonPersonalised ? "Advert banner (stand-in)\nnon-personalised"
                                                : "Advert banner (stand-in)\npersonalised";
    }
  }
  if (showing_ != 0) {
    screen.interstitialShown = true;
    const View* shown = Find(showing_);
    screen.interstitialLabel = shown && shown->nonPersonalised ? "Advert (stand-in)\nnon-personalised\ntap to close"
                                                               : "Advert (stand-in)\npersonalised\ntap to close";
  }
  return screen;
}

}  // namespace engine
