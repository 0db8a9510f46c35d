// The device facts the backend answers: screen, locales, opening addresses.
#pragma once

#include "engine/render/renderer.h"
#include "engine/services/device.h"

namespace engine::backend {

/// Answers Device's questions from the renderer and SDL. Headless, addresses are only
/// recorded (there is no browser to hand them to).
class SdlDeviceHost : public DeviceHost {
 public:
  /// Answers from `renderer`; opens addresses only when `openUrls`.
  SdlDeviceHost(Renderer& renderer, bool openUrls) : renderer_(renderer), openUrls_(openUrls) {}

  /// The renderer's size.
  PixelSize ScreenSize() const override { return renderer_.ScreenSize(); }
  /// Resizes the renderer.
  void SetScreenSize(PixelSize size, bool fullscreen) override { renderer_.SetScreenSize(size, fullscreen); }
  /// SDL's preferred locales, as "ll_CC".
  std::vector<std::string> PreferredLocales() const override;
  /// Hands the address to the desktop (never to a shell).
  bool OpenUrl(const std::string& url) override;
  /// Not in a browser: its runtime sets LANG to C.UTF-8 whatever the player reads, and there
  /// the page's languages (the preferred locales) decide.
  bool LocaleVariablesSpeak() const override;
  /// SDL's clipboard, in a window on the desktop; headless runs and the browser keep none.
  bool SetClipboardText(const std::string& text) override;
  std::optional<std::string> ClipboardText() const override;

 private:
  Renderer& renderer_;
  bool openUrls_;
};

}  // namespace engine::backend
