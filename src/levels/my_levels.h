// The player's own levels: level files kept in a folder beside the settings store.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "levels/level_file.h"

namespace Game {

/// One of the player's levels as the folder holds it.
struct SMyLevel {
  /// Its name: the file's name without ".level" (letters, digits, "-" and "_").
  std::string szName;
  /// The level; nullopt for a file that cannot be played, szBroken saying why.
  std::optional<SLevelFile> sFile;
  std::string szBroken;
  /// The store's key of its results: its level code's checksum, as a shared link of it has.
  std::string szKey;
  /// Best score and most stars, from the shared keys; 0 when never won.
  std::int32_t nHiScore = 0;
  std::int32_t nStars = 0;
};

/// The levels the player made or imported, one level file each (the format of the game's own
/// levels, as CLevelCode::FileText writes it) in Folder(). A level is named after its code's
/// checksum, so saving the same level again keeps one file; it is played as a shared level,
/// its results kept under the shared keys and never in the map's progress.
///
/// Names are the folder's own: a name that is not one (a path, "..", another extension) is
/// refused before the file system sees it. Every file is read through the capped reader and
/// the level reader, so a damaged or hostile one is listed as broken with its reason.
class CMyLevels {
 public:
  /// The folder's name beside the settings file.
  static constexpr const char* FOLDER_NAME = "my-levels";
  static constexpr const char* EXTENSION = ".level";
  /// Longest file read: a level file is about a kilobyte.
  static constexpr std::size_t FILE_LIMIT = 64 * 1024;
  /// Most files listed, so that a folder filled by hand cannot stall the map.
  static constexpr std::size_t LIST_LIMIT = 500;

  /// The folder beside the settings file sStore ("my-levels"); empty for a store in memory.
  static std::filesystem::path FolderOf(const std::filesystem::path& sStore);
  /// The folder of the running game's store; empty when it keeps its store in memory only
  /// (a headless run without --settings), where no level is kept.
  static std::filesystem::path Folder();

  /// Whether szName is a name of the folder's own: 1 to 40 letters, digits, "-" or "_".
  static bool IsName(std::string_view szName);

  /// Writes sFile as a new level of the folder (the same level again: the same file) and
  /// returns its name; nullopt with szError saying why (a level the reader refuses, no folder,
  /// a full disk). In a browser the file is written through to the browser's storage.
  static std::optional<std::string> Save(const SLevelFile& sFile, std::string& szError,
                                         const std::filesystem::path& sFolder = Folder());
  /// Every level of the folder by name, the broken ones too, with their results from the
  /// running game's store.
  static std::vector<SMyLevel> List(const std::filesystem::path& sFolder = Folder());
  /// The level named szName; nullopt with szError saying why.
  static std::optional<SLevelFile> Load(std::string_view szName, std::string& szError,
                                        const std::filesystem::path& sFolder = Folder());
  /// Removes the level named szName; false with szError saying why.
  static bool Remove(std::string_view szName, std::string& szError, const std::filesystem::path& sFolder = Folder());
  /// Checks the level file sPath (through the capped reader and the level reader) and saves a
  /// copy as a level of the folder; its name, or nullopt with szError giving one line.
  static std::optional<std::string> Import(const std::filesystem::path& sPath, std::string& szError,
                                           const std::filesystem::path& sFolder = Folder());
  /// The same for a file's bytes (an upload in a browser).
  static std::optional<std::string> ImportText(std::string_view szText, std::string& szError,
                                               const std::filesystem::path& sFolder = Folder());
  /// The text of the level named szName, as a level file to hand on; nullopt with szError.
  /// szName may end in ".level".
  static std::optional<std::string> Export(std::string_view szName, std::string& szError,
                                           const std::filesystem::path& sFolder = Folder());

  CMyLevels() = delete;
};

}  // namespace Game
