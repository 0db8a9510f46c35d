// What the game does differently in a browser page, behind plain functions, so that only the
// backend knows which build it is: the app and the services ask here.
#pragma once

#include <filesystem>

namespace engine {
class Settings;
}

namespace engine::backend::web {

/// Whether the game runs in a browser page (the web build).
bool InBrowser();

/// Hands the loop to the browser: fnFrame(pArg) runs once an animation frame until
/// StopFrames, and the caller returns at once. Only in a browser.
void RunFrames(void (*fnFrame)(void* pArg), void* pArg);
/// Stops the frames RunFrames started.
void StopFrames();
/// Tells the page that the run has ended, through Module.onGameEnd(status) when it has one.
void NotifyGameEnd(int nStatus);

/// In a browser, has every save of rStore written through to the browser's storage (the page
/// merges under the tabs' lock); natively the file is the store, and nothing is done.
void WriteStoreThrough(Settings& rStore);

/// The folder the web build packs its data (art, music, texts) under; empty natively.
std::filesystem::path PackedDataDir();

/// Asks the page to fetch the music track named szName into file, where the game looks for it
/// later (the page's first download holds no music). Natively every track is there: nothing.
void RequestTrack(const char* szName, const std::filesystem::path& file);

}  // namespace engine::backend::web
