// Advertising: the operations the game needs of an advertising service, and the local
// stand-in this build uses (it never connects anywhere and shows only its own labels).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace engine {

/// What an advert request carries. Built once and reused for every load.
struct AdRequest {
  /// Asks for adverts not based on the player's profile.
  bool nonPersonalised = false;
  /// Further options of the request (key, value), shown as given in reports.
  std::map<std::string, std::string> extras;
  bool operator==(const AdRequest&) const = default;
};

/// A banner size in screen pixels.
struct AdSize {
  int width = 0;
  int height = 0;
  bool operator==(const AdSize&) const = default;
};

/// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom };

/// A banner view. Destroy (or the destructor) takes it off the screen for good.
class AdBanner {
 public:
  virtual ~AdBanner() = default;
  /// Loads an advert into the view; it shows once loaded.
  virtual void Load(const AdRequest& request) = 0;
  /// Removes the view; later calls do nothing.
  virtual void Destroy() = 0;
};

/// A full-screen advert that is loaded, then shown once.
class AdInterstitial {
 public:
  virtual ~AdInterstitial() = default;
  /// Starts loading an advert; IsLoaded turns true when it arrives (a failed load leaves it false).
  virtual void Load(const AdRequest& request) = 0;
  /// True when an advert is ready to show.
  virtual bool IsLoaded() const = 0;
  /// Shows the loaded advert over the game (nothing when none is loaded); it is used up.
  virtual void Show() = 0;
  /// True from Show until the player closes the advert.
  virtual bool IsShowing() const = 0;
  /// Releases it; later calls do nothing.
  virtual void Destroy() = 0;
};

/// The advertising service.
class Adverts {
 public:
  /// Passed as the width for a banner as wide as the screen.
  static constexpr int kFullWidth = -1;

  virtual ~Adverts() = default;
  /// Starts the service; `onComplete` runs once it is ready (later, never inside this call).
  virtual void Initialise(std::function<void()> onComplete) = 0;
  /// Builds a request with no options.
  virtual AdRequest BuildRequest() = 0;
  /// The anchored adaptive banner size for portrait orientation at this width in pixels
  /// (kFullWidth: the screen's width).
  virtual AdSize PortraitAnchoredAdaptiveBannerSize(int width = kFullWidth) = 0;
  /// Creates a banner view for an ad unit, a size and a screen position (not loaded yet).
  virtual std::unique_ptr<AdBanner> CreateBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
  /// Creates an interstitial for an ad unit (not loaded yet).
  virtual std::unique_ptr<AdInterstitial> CreateInterstitial(const std::string& unitId) = 0;
};

/// The stand-in service of this build. Loads complete after a settable delay of unscaled
/// time (or fail, when told to); the banner is a labelled strip along the bottom of the
/// window; an interstitial is a full-window card that the player closes with a tap. Both
/// labels say whether the request asked for non-personalised adverts. It records every call
/// with its options so that reports can show them.
class LocalAdverts : public Adverts, public Subsystem {
 public:
  /// One call made to the service, in order.
  struct Record {
    std::string operation;  ///< "initialise", "request", "banner-create", "banner-load", "banner-loaded",
                            ///< "interstitial-create", "interstitial-load", "interstitial-loaded",
                            ///< "interstitial-failed", "interstitial-show", "interstitial-closed", ...
    std::string unitId;
    AdRequest request;
    int slot = 0;       ///< which view (1, 2, ... in creation order); 0 for the service itself
    double time = 0.0;  ///< unscaled seconds since the service was made
  };

  /// What is on the screen now, for the overlay that draws it.
  struct Screen {
    bool bannerShown = false;
    AdSize bannerSize{};
    AdPosition bannerPosition = AdPosition::Bottom;
    std::string bannerLabel;
    bool interstitialShown = false;
    std::string interstitialLabel;
  };

  /// `screenWidth` is used for full-width banners.
  explicit LocalAdverts(int screenWidth = 540);
  ~LocalAdverts() override;

  /// Ready at the next Advance.
  void Initialise(std::function<void()> onComplete) override;
  /// A request with no options (recorded).
  AdRequest BuildRequest() override;
  /// A phone banner's size for that width.
  AdSize PortraitAnchoredAdaptiveBannerSize(int width = kFullWidth) override;
  /// A banner view (recorded).
  std::unique_ptr<AdBanner> CreateBanner(const std::string& unitId, AdSize size, AdPosition position) override;
  /// An interstitial (recorded).
  std::unique_ptr<AdInterstitial> CreateInterstitial(const std::string& unitId) override;

  /// Seconds a load takes (0.5 at first).
  void SetLoadDelay(float seconds) { loadDelay_ = seconds < 0.0f ? 0.0f : seconds; }
  /// Seconds a load takes.
  float LoadDelay() const { return loadDelay_; }
  /// Makes every later load fail (tests of the unloaded paths).
  void SetFailLoads(bool fail) { failLoads_ = fail; }
  /// The width used for full-width banners.
  void SetScreenWidth(int width) { screenWidth_ = width; }

  /// Advances pending loads and the initialisation by `seconds` of unscaled time.
  void Advance(float seconds);
  /// Subsystem hook: advances by the frame's unscaled time.
  void Draw() override;

  /// The calls so far.
  const std::vector<Record>& Records() const { return records_; }
  /// How many records have this operation.
  int Count(const std::string& operation) const;
  /// What the overlay should show.
  Screen OnScreen() const;
  /// True while an interstitial card covers the game.
  bool InterstitialShowing() const { return showing_ != 0; }
  /// Closes the card (the player's tap, or the back key).
  void CloseInterstitial();

 private:
  class Banner;
  class Interstitial;
  struct View {
    int slot = 0;
    bool banner = false;
    std::string unitId;
    AdSize size{};
    AdPosition position = AdPosition::Bottom;
    bool loaded = false;
    bool loading = false;
    float remaining = 0.0f;
    bool destroyed = false;
    bool nonPersonalised = false;  // of the last request it was loaded with
  };
  View* Find(int slot);
  const View* Find(int slot) const;
  void Add(std::string operation, const View* view, const AdRequest* request = nullptr);
  void Load(int slot, const AdRequest& request);
  void Show(int slot);
  void DestroyView(int slot);
  bool IsLoaded(int slot) const;
  bool IsShowing(int slot) const { return slot != 0 && showing_ == slot; }

  // The views outlive their handles' calls safely: a handle keeps a shared token that is
  // cleared when the service goes, so a handle outliving it does nothing.
  std::shared_ptr<LocalAdverts*> self_;
  std::vector<View> views_;
  std::vector<Record> records_;
  std::vector<std::function<void()>> pendingInit_;
  float loadDelay_ = 0.5f;
  bool failLoads_ = false;
  int screenWidth_;
  int showing_ = 0;
  double clock_ = 0.0;
};

/// The running engine's advertising service, or null.
inline Adverts* GetAdverts() { return Engine::Exists() ? Engine::Current().adverts : nullptr; }

}  // namespace engine
