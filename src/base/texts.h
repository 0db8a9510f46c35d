// The game's texts in the player's language, from gettext catalogs (.mo files) made at build
// time from po/<language>.po. The English text is the key; a text a catalog lacks stays English.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

/// One compiled gettext catalog: English text to translated text.
class CCatalog {
 public:
  /// Reads a .mo file; none, with a one-line reason, when it is missing or malformed.
  static std::optional<CCatalog> Read(const std::filesystem::path& sFile, std::string& szError);
  /// Parses the bytes of a .mo file; none when they are malformed.
  static std::optional<CCatalog> Parse(std::string_view szBytes, std::string& szError);

  /// The translation of `szText`, or null when the catalog has none (or an empty one).
  const std::string* Find(std::string_view szText) const;
  std::size_t Size() const { return m_sTexts.size(); }

 private:
  std::unordered_map<std::string, std::string> m_sTexts;
};

/// The catalog name of a language code: the Serbo-Croatian codes share "sh".
std::string CatalogLanguage(const std::string& szLanguage);
/// Where the compiled catalogs are: beside the installed data, else the build folder's.
std::filesystem::path CatalogDir();

/// The text in the device's language (English when there is no catalog or no entry).
std::string Tr(const char* szText);
/// Tr with its "%d" replaced by `n`.
std::string Tr(const char* szText, std::int64_t n);
/// Marks a text for the extractor where it is stored before it is shown; Tr shows it.
constexpr const char* TrNoop(const char* szText) { return szText; }

/// The translation of `szText` for `szLanguage` itself, with no device (for tools and tests).
std::string TrFor(const std::string& szLanguage, const char* szText);
