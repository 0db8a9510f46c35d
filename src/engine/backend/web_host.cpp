// The two builds' answers to web_host.h: the browser's first, then the native ones.
#include "engine/backend/web_host.h"

#include "engine/core/log.h"
#include "engine/services/settings.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace engine::backend::web {
namespace {

Settings* webStore = nullptr;  // the store whose last save the page writes through

// In a browser the folder lives in memory over IndexedDB: the page's syncStore takes the
// tabs' lock, reads the stored file back, has the store merge with it again (SaveHere) and
// writes the result through.
class BrowserStore : public Settings::WriteThrough {
 public:
  void Saved(Settings& rStore) override {
    webStore = &rStore;
    EM_ASM({
      if (Module.syncStore) Module.syncStore();
    });
  }

  // A write-through may still be waiting for the tabs' lock when the run ends: a copy merges
  // for it, so the last save is not lost (kept for the page's life, which is short after that).
  void Closing(Settings& rStore) override {
    if (webStore == &rStore) webStore = rStore.File().empty() ? nullptr : new Settings(rStore);
  }
};

BrowserStore browserStore;

// A page shows what comes on stderr as the console's errors: the news goes to stdout, from
// the first line on (before main, so that nothing logged at start is shown as an error).
[[maybe_unused]] const bool newsToStdout = (SetLogStream(LogLevel::Info, stdout), true);

}  // namespace

bool InBrowser() { return true; }

void RunFrames(void (*fnFrame)(void* pArg), void* pArg) { emscripten_set_main_loop_arg(fnFrame, pArg, 0, 0); }

void StopFrames() { emscripten_cancel_main_loop(); }

void NotifyGameEnd(int nStatus) {
  // Compiled in, not a string to evaluate: the page's policy allows no eval.
  EM_ASM(
      {
        if (Module['onGameEnd']) Module['onGameEnd']($0);
      },
      nStatus);
}

void WriteStoreThrough(Settings& rStore) { rStore.SetWriteThrough(&browserStore); }

std::filesystem::path PackedDataDir() { return "/hexpop"; }

void RequestTrack(const char* szName, const std::filesystem::path& file) {
  const std::string path = file.string();
  // Compiled in, not a string to evaluate: the page's policy allows no eval.
  EM_ASM(
      {
        if (Module['fetchTrack']) Module['fetchTrack'](UTF8ToString($0), UTF8ToString($1));
      },
      szName, path.c_str());
}

}  // namespace engine::backend::web

// The page's side of a save (web/pre.js), called with the tabs' lock held once the stored file
// has been read back from IndexedDB: merge with it and write the result into the folder.
extern "C" EMSCRIPTEN_KEEPALIVE int hexpop_store_merge() {
  using engine::backend::web::webStore;
  return webStore == nullptr || webStore->SaveHere() ? 1 : 0;
}

// The page could not write a save through to the browser's storage.
extern "C" EMSCRIPTEN_KEEPALIVE void hexpop_store_failed() {
  using engine::backend::web::webStore;
  if (webStore != nullptr) webStore->NoteFailedSave("the browser's storage refused it");
}

#else

namespace engine::backend::web {

bool InBrowser() { return false; }

void RunFrames(void (*)(void*), void*) {}

void StopFrames() {}

void NotifyGameEnd(int) {}

void WriteStoreThrough(Settings&) {}

std::filesystem::path PackedDataDir() { return {}; }

void RequestTrack(const char*, const std::filesystem::path&) {}

}  // namespace engine::backend::web

#endif
