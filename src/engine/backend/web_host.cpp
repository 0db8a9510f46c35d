// The two builds' answers to web_host.h: the browser's first, then the native ones.
#include "engine/backend/web_host.h"

#include <system_error>

#include "engine/backend/whole_file.h"
#include "engine/core/log.h"
#include "engine/services/settings.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <map>
#include <optional>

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
// Files of the store's folder written or removed since the page last wrote the folder through:
// the page reads the stored files back before it writes, which would drop them, so they are
// written (or removed) again then. A removal is an empty optional.
std::map<std::string, std::optional<std::string>>& PendingFiles() {
  static std::map<std::string, std::optional<std::string>> files;
  return files;
}

void SyncStore() {
  EM_ASM({
    if (Module.syncStore) Module.syncStore();
  });
}

void (*fileChosen)(const std::filesystem::path&) = nullptr;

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

bool WriteStoreFile(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
  if (!WriteWholeFile(file, bytes, error)) return false;
  PendingFiles()[file.string()] = std::string(bytes);
  SyncStore();
  return true;
}

bool RemoveStoreFile(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::remove(file, ec) && ec) {
    error = ec.message();
    return false;
  }
  PendingFiles()[file.string()] = std::nullopt;
  SyncStore();
  return true;
}

bool OfferDownload(const std::string& szName, std::string_view bytes) {
  const std::string text(bytes);
  // Compiled in, not a string to evaluate: the page's policy allows no eval.
  EM_ASM(
      {
        if (Module['offerDownload']) Module['offerDownload'](UTF8ToString($0), UTF8ToString($1));
      },
      szName.c_str(), text.c_str());
  return true;
}

bool ChooseFile(void (*fnChosen)(const std::filesystem::path& file)) {
  fileChosen = fnChosen;
  EM_ASM({
    if (Module['chooseFile']) Module['chooseFile']();
  });
  return true;
}

std::string PageLink(const std::string& szFragment) {
  // Compiled in, not a string to evaluate: the page's policy allows no eval. The link's length
  // first, then its bytes into a buffer of ours.
  const int nLength = EM_ASM_INT(
      {
        var link = location.origin + location.pathname + '#' + UTF8ToString($0);
        // A write to the clipboard needs the tap that asked for it, a moment ago; a refusal
        // leaves the link on the screen only.
        if (navigator.clipboard) navigator.clipboard.writeText(link).catch(function(){});
        return lengthBytesUTF8(link);
      },
      szFragment.c_str());
  std::string szLink(static_cast<std::size_t>(nLength) + 1, '\0');
  EM_ASM({ stringToUTF8(location.origin + location.pathname + '#' + UTF8ToString($0), $1, $2); }, szFragment.c_str(),
         szLink.data(), nLength + 1);
  szLink.resize(static_cast<std::size_t>(nLength));
  return szLink;
}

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
  // The files saved since the last pass go back in place of what was read back.
  for (const auto& [name, bytes] : engine::backend::web::PendingFiles()) {
    const std::filesystem::path file(name);
    std::error_code ec;
    std::string error;
    if (bytes) {
      std::filesystem::create_directories(file.parent_path(), ec);
      if (!engine::backend::WriteWholeFile(file, *bytes, error) && webStore != nullptr) webStore->NoteFailedSave(error);
    } else {
      std::filesystem::remove(file, ec);
    }
  }
  engine::backend::web::PendingFiles().clear();
  return webStore == nullptr || webStore->SaveHere() ? 1 : 0;
}

// The page has written the file the player chose here (web/pre.js): the game reads it.
extern "C" EMSCRIPTEN_KEEPALIVE void hexpop_file_chosen() {
  if (engine::backend::web::fileChosen != nullptr) engine::backend::web::fileChosen("/tmp/chosen.level");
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

bool WriteStoreFile(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
  return WriteWholeFile(file, bytes, error);
}

bool RemoveStoreFile(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::remove(file, ec) && ec) {
    error = ec.message();
    return false;
  }
  return true;
}

bool OfferDownload(const std::string&, std::string_view) { return false; }

bool ChooseFile(void (*)(const std::filesystem::path&)) { return false; }

std::string PageLink(const std::string&) { return {}; }

std::filesystem::path PackedDataDir() { return {}; }

void RequestTrack(const char*, const std::filesystem::path&) {}

}  // namespace engine::backend::web

#endif
