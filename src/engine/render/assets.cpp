#include "engine/render/assets.h"

#include <cstdlib>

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

}  // namespace

std::filesystem::path AssetDir() {
  if (!AssetOverride().empty()) return AssetOverride();
  return FromEnv("HEXPOP_ASSETS", HEXPOP_ASSET_DIR);
}

void SetAssetDir(const std::filesystem::path& dir) { AssetOverride() = dir; }

std::filesystem::path AssetPath(const std::string& relative) { return AssetDir() / relative; }

std::filesystem::path FontFile() {
  if (!FontOverride().empty()) return FontOverride();
  return FromEnv("HEXPOP_FONT", HEXPOP_FONT);
}

void SetFontFile(const std::filesystem::path& file) { FontOverride() = file; }

}  // namespace engine
