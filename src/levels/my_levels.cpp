/*
 * Keeps the player's levels as text files in one folder, each named after the checksum of its
 * level code. Import reads a file and passes its text to ImportText, which parses it and calls
 * Save, so imported levels end up written the same way as saved ones. List scans the folder and
 * tries each file it finds, while Load, Remove and Export start from a name and check folder and
 * name first. No list is held in memory: each call goes back to the disk. Failures come back as an
 * empty result with the reason in szError, or in szBroken for a listed level.
 */
#include "levels/my_levels.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "base/settings_keys.h"
#include "engine/backend/web_host.h"
#include "engine/core/read_file.h"
#include "engine/engine.h"
#include "levels/level_code.h"

namespace Game {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kNameLimit = 40;
// Levels whose checksums meet (one in sixteen million) get a number after the name.
constexpr int kSameChecksumLimit = 100;

// The size test is strict, so a file called just ".level" keeps its name and then fails IsName on
// the dot; "a.level" becomes "a".
std::string_view WithoutExtension(std::string_view szName) {
  const std::string_view szExtension = CMyLevels::EXTENSION;
  if (szName.size() > szExtension.size() && szName.ends_with(szExtension)) {
    szName.remove_suffix(szExtension.size());
  }
  return szName;
}

// Joins without checking, so szName must have passed IsName or been built by Save; a name with a
// slash or ".." would lead out of the folder.
fs::path FileOf(const fs::path& sFolder, std::string_view szName) {
  return sFolder / (std::string(szName) + CMyLevels::EXTENSION);
}

// The key of a level's results: its code's checksum; empty when it has no code.
std::string KeyOf(const SLevelFile& sFile, std::string& szError) {
  const std::optional<std::string> szCode = CLevelCode::Encode(sFile, szError);
  return szCode ? CLevelCode::Checksum(*szCode) : std::string();
}

// Reads a level of the folder through the capped reader and the level reader.
std::optional<SLevelFile> ReadLevel(const fs::path& sFile, std::string& szError) {
  std::string szText;
  if (!engine::ReadWholeFile(sFile, CMyLevels::FILE_LIMIT, szText, szError)) return std::nullopt;
  return SLevelFile::Parse(szText, szError);
}

bool CheckName(std::string_view szName, std::string& szError) {
  if (CMyLevels::IsName(szName)) return true;
  szError = "no level is named like that (a name is letters, digits, \"-\" and \"_\")";
  return false;
}

bool CheckFolder(const fs::path& sFolder, std::string& szError) {
  if (!sFolder.empty()) return true;
  szError = "this run keeps no levels: its settings store is in memory only";
  return false;
}

}  // namespace

fs::path CMyLevels::FolderOf(const fs::path& sStore) {
  if (sStore.empty()) return {};
  return sStore.parent_path() / FOLDER_NAME;
}

fs::path CMyLevels::Folder() {
  if (!engine::Engine::Exists() || !engine::Engine::Current().settings) return {};
  return FolderOf(engine::GetSettings().File());
}

bool CMyLevels::IsName(std::string_view szName) {
  if (szName.empty() || szName.size() > kNameLimit) return false;
  // Plain ASCII ranges keep the answer the same in any locale and refuse dots, slashes and the
  // bytes of accented letters.
  return std::all_of(szName.begin(), szName.end(), [](char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' || ch == '_';
  });
}

std::optional<std::string> CMyLevels::Save(const SLevelFile& sFile, std::string& szError, const fs::path& sFolder) {
  if (!CheckFolder(sFolder, szError)) return std::nullopt;
  const std::string szKey = KeyOf(sFile, szError);
  // An empty key means the level could not be encoded, and szError already holds the reason.
  // Leaving here keeps the disk untouched.
  if (szKey.empty()) return std::nullopt;
  const std::string szText = CLevelCode::FileText(sFile);
  std::error_code ec;
  fs::create_directories(sFolder, ec);
  if (ec) {
    szError = "cannot make the folder " + sFolder.string() + ": " + ec.message();
    return std::nullopt;
  }
  // A case-blind file system sees "level-ab" where "level-AB" is asked for: a file there that
  // holds another level is another level's, and is never overwritten.
  for (int n = 0; n < kSameChecksumLimit; ++n) {
    // The first try has no number: "level-KEY", then "level-KEY-1" up to "level-KEY-99".
    const std::string szName = "level-" + szKey + (n == 0 ? std::string() : "-" + std::to_string(n));
    const fs::path sPath = FileOf(sFolder, szName);
    // symlink_status looks at the entry itself, so a link whose target is gone still counts as
    // taken and is not written through.
    if (fs::exists(fs::symlink_status(sPath, ec))) {
      std::string szOld;
      std::string szIgnored;
      // The whole text is compared, not the checksum. Equal text means the level is already kept,
      // so its name is returned without a write; an unreadable or oversized file counts as
      // different and the next number is tried.
      if (engine::ReadWholeFile(sPath, FILE_LIMIT, szOld, szIgnored) && szOld == szText) return szName;
      continue;
    }
    std::string szWhy;
    if (!engine::backend::web::WriteStoreFile(sPath, szText, szWhy)) {
      szError = "cannot write " + sPath.string() + ": " + szWhy;
      return std::nullopt;
    }
    return szName;
  }
  szError = "too many levels share this level's checksum";
  return std::nullopt;
}

std::vector<SMyLevel> CMyLevels::List(const fs::path& sFolder) {
  std::vector<SMyLevel> rLevels;
  if (sFolder.empty()) return rLevels;
  std::error_code ec;
  std::vector<std::pair<fs::file_time_type, std::string>> rNames;
  // The error_code forms do not throw: a folder that is missing or cannot be opened gives an empty
  // list, and an error midway ends the scan with the names found so far. The limit counts accepted
  // names, not every entry.
  for (fs::directory_iterator it(sFolder, ec), end; !ec && it != end && rNames.size() < LIST_LIMIT; it.increment(ec)) {
    const std::string szFile = it->path().filename().string();
    const std::string_view szName = WithoutExtension(szFile);
    // Equal sizes mean no extension was cut off, so the entry is not a level file.
    if (szName.size() == szFile.size() || !IsName(szName)) continue;
    // A separate error code, so that one unreadable time does not end the scan through ec. Such a
    // file gets the smallest time and sorts first.
    std::error_code ecTime;
    rNames.emplace_back(it->last_write_time(ecTime), std::string(szName));
  }
  // The order they were made in; the name settles a tie.
  std::sort(rNames.begin(), rNames.end());
  const bool bStore = engine::Engine::Exists() && engine::Engine::Current().settings;
  for (const auto& [sTime, szName] : rNames) {
    SMyLevel sLevel;
    sLevel.szName = szName;
    sLevel.sFile = ReadLevel(FileOf(sFolder, szName), sLevel.szBroken);
    if (sLevel.sFile) {
      sLevel.szKey = KeyOf(*sLevel.sFile, sLevel.szBroken);
      // A level that parses but has no code is turned into a broken one, with KeyOf's reason in
      // szBroken. So a listed level with sFile set has a key too.
      if (sLevel.szKey.empty()) sLevel.sFile.reset();
    }
    // Without a running engine or its settings the results stay 0, and the levels are still
    // listed.
    if (sLevel.sFile && bStore) {
      const engine::Settings& rStore = engine::GetSettings();
      sLevel.nHiScore = rStore.GetInt(SettingKeys::SHARED_HI_SCORE + sLevel.szKey, 0);
      sLevel.nStars = rStore.GetInt(SettingKeys::SHARED_STARS + sLevel.szKey, 0);
    }
    rLevels.push_back(std::move(sLevel));
  }
  return rLevels;
}

std::optional<SLevelFile> CMyLevels::Load(std::string_view szName, std::string& szError, const fs::path& sFolder) {
  if (!CheckFolder(sFolder, szError) || !CheckName(szName, szError)) return std::nullopt;
  return ReadLevel(FileOf(sFolder, szName), szError);
}

bool CMyLevels::Remove(std::string_view szName, std::string& szError, const fs::path& sFolder) {
  if (!CheckFolder(sFolder, szError) || !CheckName(szName, szError)) return false;
  const fs::path sPath = FileOf(sFolder, szName);
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(sPath, ec))) {
    szError = "there is no level " + std::string(szName);
    return false;
  }
  return engine::backend::web::RemoveStoreFile(sPath, szError);
}

std::optional<std::string> CMyLevels::Import(const fs::path& sPath, std::string& szError, const fs::path& sFolder) {
  std::string szText;
  std::string szWhy;
  if (!engine::ReadWholeFile(sPath, FILE_LIMIT, szText, szWhy)) {
    szError = "cannot read " + sPath.string() + ": " + szWhy;
    return std::nullopt;
  }
  // The reason goes to szWhy first, so that the path can be put in front of it for the caller.
  std::optional<std::string> szName = ImportText(szText, szWhy, sFolder);
  if (!szName) szError = sPath.string() + ": " + szWhy;
  return szName;
}

std::optional<std::string> CMyLevels::ImportText(std::string_view szText, std::string& szError,
                                                 const fs::path& sFolder) {
  // These bytes may not have come through the capped reader, so the limit is checked again before
  // parsing. A text of exactly 65536 bytes still passes.
  if (szText.size() > FILE_LIMIT) {
    szError = "it is larger than " + engine::SizeText(FILE_LIMIT);
    return std::nullopt;
  }
  const std::optional<SLevelFile> sFile = SLevelFile::Parse(szText, szError);
  if (!sFile) return std::nullopt;
  // Save writes the level out afresh from its parsed form, so the stored text can differ from the
  // bytes given, and the source file's name is not kept.
  return Save(*sFile, szError, sFolder);
}

std::optional<std::string> CMyLevels::Export(std::string_view szName, std::string& szError, const fs::path& sFolder) {
  // The extension must go before CheckName, which would refuse its dot.
  szName = WithoutExtension(szName);
  if (!CheckFolder(sFolder, szError) || !CheckName(szName, szError)) return std::nullopt;
  const fs::path sPath = FileOf(sFolder, szName);
  std::string szText;
  std::string szWhy;
  if (!engine::ReadWholeFile(sPath, FILE_LIMIT, szText, szWhy)) {
    szError = "there is no level " + std::string(szName) + ": " + szWhy;
    return std::nullopt;
  }
  // Only a level the game would play again is handed on.
  if (!SLevelFile::Parse(szText, szWhy)) {
    szError = "level " + std::string(szName) + " is broken: " + szWhy;
    return std::nullopt;
  }
  // The parse above was just a test: the stored text is returned as it stands, not rewritten.
  return szText;
}

}  // namespace Game
