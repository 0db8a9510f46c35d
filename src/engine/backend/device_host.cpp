/*
 * Answers questions about the device by calling SDL. openUrls_ gates the clipboard as well as the
 * opening of addresses, and in a browser the clipboard is refused whatever that flag says.
 */
#include "engine/backend/internal/device_host.h"

#include <SDL.h>

#include "engine/backend/web_host.h"
#include "engine/core/log.h"

namespace engine::backend {

std::vector<std::string> SdlDeviceHost::PreferredLocales() const {
  std::vector<std::string> locales;
  SDL_Locale* list = SDL_GetPreferredLocales();
  if (!list) return locales;
  // The list ends at an entry with a null language, and country may be null: "en" with "GB" gives
  // en_GB, "en" alone stays en.
  for (const SDL_Locale* l = list; l->language; ++l) {
    std::string name = l->language;
    if (l->country) name += std::string("_") + l->country;
    locales.push_back(name);
  }
  SDL_free(list);
  return locales;
}

bool SdlDeviceHost::OpenUrl(const std::string& url) {
  if (!openUrls_) return false;
  // SDL hands the address to the desktop's opener as one argument, never to a shell.
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log(LogLevel::Warning, std::string("cannot open ") + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

bool SdlDeviceHost::LocaleVariablesSpeak() const { return !web::InBrowser(); }

bool SdlDeviceHost::SetClipboardText(const std::string& text) {
  if (!openUrls_ || web::InBrowser()) return false;
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    Log(LogLevel::Warning, std::string("cannot set the clipboard: ") + SDL_GetError());
    return false;
  }
  return true;
}

std::optional<std::string> SdlDeviceHost::ClipboardText() const {
  if (!openUrls_ || web::InBrowser()) return std::nullopt;
  char* text = SDL_GetClipboardText();
  // An empty string means the clipboard exists but gave no text; nullopt means this host has none.
  if (text == nullptr) return std::string();
  std::string copy(text);
  SDL_free(text);
  return copy;
}

}  // namespace engine::backend
