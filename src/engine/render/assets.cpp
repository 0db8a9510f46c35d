#include "engine/render/assets.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "engine/backend/web_host.h"

namespace engine {
namespace {

std::filesystem::path& AssetOverride() {
  static std::filesystem::path dir;
  return dir;
}

std::filesystem::path& FontOverride() {
  static std::filesystem::path file;
  return file;
}

std::filesystem::path FromEnv(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  if (value && *value) return value;
  return fallback;
}

std::filesystem::path FindInstalledDataDir() {
  if (backend::web::InBrowser()) return backend::web::PackedDataDir();
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe", ec);
  if (ec || program.empty()) return {};
  const std::filesystem::path folder = program.parent_path();
  // A program of the build (the game, its tools and tests) reads the source tree's data; an
  // installed one only ever reads its own, wherever the prefix was copied to.
  const std::filesystem::path build = std::filesystem::weakly_canonical(HEXPOP_BUILD_DIR, ec);
  const bool bInBuild = std::mismatch(build.begin(), build.end(), folder.begin(), folder.end()).first == build.end();
  if (!build.empty() && bInBuild) return {};  // the build folder or one inside it (the fuzz targets')
  return (folder / HEXPOP_DATA_FROM_PROGRAM).lexically_normal();
}

}  // namespace

std::filesystem::path InstalledDataDir() {
  static const std::filesystem::path dir = FindInstalledDataDir();
  return dir;
}

std::filesystem::path AssetDir() {
  if (!AssetOverride().empty()) return AssetOverride();
  if (const char* value = std::getenv("HEXPOP_ASSETS"); value && *value) return value;
  if (const std::filesystem::path installed = InstalledDataDir(); !installed.empty()) return installed / "assets";
  return HEXPOP_ASSET_DIR;
}

void SetAssetDir(const std::filesystem::path& dir) { AssetOverride() = dir; }

std::filesystem::path AssetPath(const std::string& relative) { return AssetDir() / relative; }

std::filesystem::path FontFile() {
  if (!FontOverride().empty()) return FontOverride();
  return FromEnv("HEXPOP_FONT", HEXPOP_FONT);
}

void SetFontFile(const std::filesystem::path& file) { FontOverride() = file; }

std::filesystem::path FallbackFontFile() { return FromEnv("HEXPOP_FALLBACK_FONT", HEXPOP_FALLBACK_FONT); }

}  // namespace engine
