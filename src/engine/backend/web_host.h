// What the game does differently in a browser page, behind plain functions, so that only the
// backend knows which build it is: the app and the services ask here.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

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

/// Writes bytes whole as file, a file of the store's folder (a level the player made, say), so
/// that it stays as the store does: natively that is the file written; in a browser it is also
/// written through to the browser's storage (and again after the page has read the stored
/// files back, which would otherwise drop a file that is not stored yet). False with a
/// one-line reason when it could not be written.
bool WriteStoreFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);
/// Removes file from the store's folder, and in a browser from the browser's storage too.
bool RemoveStoreFile(const std::filesystem::path& file, std::string& error);

/// Hands a file to the player in a browser (a download of bytes named szName); false natively,
/// where nothing is done.
bool OfferDownload(const std::string& szName, std::string_view bytes);
/// Asks the page for a file of the player's (its file picker); once one is chosen, fnChosen
/// gets its path in the browser's memory, to read through the capped reader. False natively.
bool ChooseFile(void (*fnChosen)(const std::filesystem::path& file));

/// In a browser, the page's own address with szFragment after its '#' (a link another browser
/// opens), and the page is asked to put it on the clipboard as well, which the browser may
/// refuse; natively empty.
std::string PageLink(const std::string& szFragment);

/// The folder the web build packs its data (art, music, texts) under; empty natively.
std::filesystem::path PackedDataDir();

/// Asks the page to fetch the music track named szName into file, where the game looks for it
/// later (the page's first download holds no music). Natively every track is there: nothing.
void RequestTrack(const char* szName, const std::filesystem::path& file);

}  // namespace engine::backend::web
