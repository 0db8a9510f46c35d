/*
 * Looks up a text's translation by its English wording in gettext catalogs, each read from disk
 * when its language is first asked for and then kept. A lookup goes from the device's language to
 * a catalog name, then to the loaded catalog, and falls back to the English text when nothing is
 * found. Parsing checks the tables and each text against the file's size before reading them, so a
 * malformed file gives a reason instead of a catalog.
 */
#include "base/texts.h"

#include <cstring>
#include <map>

#include "engine/core/log.h"
#include "engine/core/read_file.h"
#include "engine/render/assets.h"
#include "engine/services/device.h"

namespace {

// The largest catalogue holds a few dozen kilobytes of texts.
constexpr std::size_t kCatalogLimit = 4 * 1024 * 1024;

// Copies the bytes because a word in the file need not be aligned in memory. The caller must make
// sure that four bytes are there from nAt.
std::uint32_t Word(std::string_view szBytes, std::size_t nAt, bool bSwap) {
  std::uint32_t n = 0;
  std::memcpy(&n, szBytes.data() + nAt, 4);
  if (bSwap) n = (n >> 24) | ((n >> 8) & 0xff00u) | ((n << 8) & 0xff0000u) | (n << 24);
  return n;
}

// The loaded catalogs by catalog name; an empty one stands for a language without a file.
const CCatalog& CatalogOf(const std::string& szLanguage) {
  // Map entries do not move when others are added, so the references handed out stay valid.
  static std::map<std::string, CCatalog> sLoaded;
  const std::string szName = CatalogLanguage(szLanguage);
  if (auto it = sLoaded.find(szName); it != sLoaded.end()) return it->second;
  std::string szError;
  std::optional<CCatalog> sRead;
  if (szName != "en") {
    const std::filesystem::path sFile = CatalogDir() / (szName + ".mo");
    sRead = CCatalog::Read(sFile, szError);
    // A language without a catalogue is shown in English; one that is there but unusable says so.
    std::error_code ec;
    if (!sRead && std::filesystem::exists(sFile, ec)) engine::Log(engine::LogLevel::Error, szError);
  }
  // A failed read is kept as an empty catalog, so the file is tried, and its error logged, once a
  // run.
  return sLoaded.emplace(szName, sRead ? std::move(*sRead) : CCatalog()).first->second;
}

std::string DeviceLanguage() {
  const engine::Device* rDevice = engine::GetDevice();
  return rDevice != nullptr ? rDevice->Language() : std::string("en");
}

}  // namespace

std::optional<CCatalog> CCatalog::Read(const std::filesystem::path& sFile, std::string& szError) {
  std::string szBytes;
  std::string szWhy;
  if (!engine::ReadWholeFile(sFile, kCatalogLimit, szBytes, szWhy)) {
    szError = "cannot read " + sFile.string() + ": " + szWhy;
    return std::nullopt;
  }
  std::optional<CCatalog> sCatalog = Parse(szBytes, szError);
  if (!sCatalog) szError = sFile.string() + ": " + szError;
  return sCatalog;
}

std::optional<CCatalog> CCatalog::Parse(std::string_view szBytes, std::string& szError) {
  // Header: magic, revision, count, offset of the originals' table, offset of the
  // translations' table; each table entry is a length and an offset.
  if (szBytes.size() < 20) {
    szError = "too short for a catalog";
    return std::nullopt;
  }
  bool bSwap = false;
  // The magic number also tells the byte order: a file written in the other order reads as
  // 0xde120495, which matches once swapped, and then every later word is swapped too.
  if (Word(szBytes, 0, false) != 0x950412deu) {
    if (Word(szBytes, 0, true) != 0x950412deu) {
      szError = "not a gettext catalog";
      return std::nullopt;
    }
    bSwap = true;
  }
  const std::uint64_t nCount = Word(szBytes, 8, bSwap);
  const std::uint64_t nOriginals = Word(szBytes, 12, bSwap);
  const std::uint64_t nTranslations = Word(szBytes, 16, bSwap);
  const std::uint64_t nSize = szBytes.size();
  // The sums are made in 64 bits, so large 32-bit values from the file cannot wrap past the check.
  // With 3 texts and a table at 28, the file must hold at least 28 + 24 = 52 bytes.
  if (nOriginals + nCount * 8 > nSize || nTranslations + nCount * 8 > nSize) {
    szError = "its tables run past its end";
    return std::nullopt;
  }
  auto text = [&](std::uint64_t nEntry, std::string_view& szOut) {
    const std::uint64_t nLength = Word(szBytes, static_cast<std::size_t>(nEntry), bSwap);
    const std::uint64_t nAt = Word(szBytes, static_cast<std::size_t>(nEntry + 4), bSwap);
    if (nAt + nLength > nSize) return false;
    szOut = szBytes.substr(static_cast<std::size_t>(nAt), static_cast<std::size_t>(nLength));
    return true;
  };
  CCatalog sCatalog;
  for (std::uint64_t n = 0; n < nCount; ++n) {
    std::string_view szOriginal;
    std::string_view szTranslation;
    if (!text(nOriginals + n * 8, szOriginal) || !text(nTranslations + n * 8, szTranslation)) {
      szError = "a text runs past its end";
      return std::nullopt;
    }
    // The empty original is the catalog's header; a context or a plural keeps its first form.
    if (szOriginal.empty() || szOriginal.find('\4') != std::string_view::npos) continue;
    // Plural forms are separated by a zero byte: "star", zero, "stars" is stored under "star". A
    // text without one is kept whole.
    szOriginal = szOriginal.substr(0, szOriginal.find('\0'));
    szTranslation = szTranslation.substr(0, szTranslation.find('\0'));
    // An untranslated entry is left out, so that Find gives null and the English is shown instead
    // of a blank. Of two equal originals the first stays.
    if (!szTranslation.empty()) sCatalog.m_sTexts.emplace(szOriginal, szTranslation);
  }
  return sCatalog;
}

const std::string* CCatalog::Find(std::string_view szText) const {
  auto it = m_sTexts.find(std::string(szText));
  return it != m_sTexts.end() ? &it->second : nullptr;
}

std::string CatalogLanguage(const std::string& szLanguage) {
  // The three codes share one file, sh.mo, and one loaded catalog.
  if (szLanguage == "hr" || szLanguage == "sr" || szLanguage == "bs") return "sh";
  return szLanguage.empty() ? std::string("en") : szLanguage;
}

std::filesystem::path CatalogDir() {
  if (const std::filesystem::path sData = engine::InstalledDataDir(); !sData.empty()) return sData / "locale";
  return HEXPOP_LOCALE_DIR;
}

std::string TrFor(const std::string& szLanguage, const char* szText) {
  const std::string* rFound = CatalogOf(szLanguage).Find(szText);
  return rFound != nullptr ? *rFound : std::string(szText);
}

std::string Tr(const char* szText) { return TrFor(DeviceLanguage(), szText); }

std::string Tr(const char* szText, std::int64_t n) {
  std::string szOut = Tr(szText);
  // The number goes in after translation, so a language may place "%d" where it likes. Only the
  // first one is replaced; a text without it comes back unchanged.
  if (const std::size_t nAt = szOut.find("%d"); nAt != std::string::npos) szOut.replace(nAt, 2, std::to_string(n));
  return szOut;
}
