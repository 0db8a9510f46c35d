// Where art and fonts are read from.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

/// The installed game's data folder (<prefix>/share/games/hexpop), found from the program's
/// own path; empty when the program runs from its build folder (or its path is unknown).
std::filesystem::path InstalledDataDir();

/// The folder art is read from: the one set by SetAssetDir, else $HEXPOP_ASSETS, else the
/// installed game's assets/, else (a program in its build folder) the source's assets/.
std::filesystem::path AssetDir();
/// Replaces the asset folder (from a command-line option); an empty path restores the default.
void SetAssetDir(const std::filesystem::path& dir);
/// A path below the asset folder ("Sprites/sprites/bubble_red.svg").
std::filesystem::path AssetPath(const std::string& relative);

/// The font text is drawn with: the one set by SetFontFile, else $HEXPOP_FONT, else the font
/// found when the build was configured.
std::filesystem::path FontFile();
/// Replaces the font file; an empty path restores the default.
void SetFontFile(const std::filesystem::path& file);
/// The font for texts with characters the main font lacks (Greek, Cyrillic): $HEXPOP_FALLBACK_FONT,
/// else the one the build found.
std::filesystem::path FallbackFontFile();

}  // namespace engine
