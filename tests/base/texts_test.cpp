// Reading the compiled catalogs and looking texts up in them.
#include <gtest/gtest.h>

#include <SDL_ttf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/texts.h"
#include "engine/backend/text_fonts.h"
#include "engine/render/assets.h"

namespace {

// Packs a number as four raw bytes in the machine's own order, so on a little-endian machine 28
// becomes 1c 00 00 00.
std::string Word(std::uint32_t n) {
  std::string sz(4, '\0');
  std::memcpy(sz.data(), &n, 4);
  return sz;
}

// A catalog in the .mo layout with the header entry and the given pairs (sorted by caller).
std::string MoBytes(const std::vector<std::pair<std::string, std::string>>& rPairs) {
  // The header entry has the empty text as its original, which sorts before any other, so putting
  // it first keeps the caller's order valid.
  std::vector<std::pair<std::string, std::string>> rAll = {{"", "Content-Type: text/plain; charset=UTF-8\n"}};
  rAll.insert(rAll.end(), rPairs.begin(), rPairs.end());
  const auto n = static_cast<std::uint32_t>(rAll.size());
  std::string szTables;
  std::string szStrings;
  // The strings start after the 28-byte header and two tables of n entries, 8 bytes each. One pair
  // plus the header entry gives n = 2, so they start at byte 60.
  const std::uint32_t nStrings = 28 + n * 16;
  std::string szOriginals;
  std::string szTranslations;
  for (const auto& [szFrom, szTo] : rAll) {
    // The offset is taken before the string is appended, and the length leaves out the closing
    // zero byte. With "Map" as the only pair, the empty original fills byte 60 and "Map" is
    // written as length 3 at offset 61.
    szOriginals +=
        Word(static_cast<std::uint32_t>(szFrom.size())) + Word(nStrings + static_cast<std::uint32_t>(szStrings.size()));
    szStrings += szFrom + '\0';
  }
  // Translations go into the same string block, so their offsets carry on where the originals
  // ended.
  for (const auto& [szFrom, szTo] : rAll) {
    szTranslations +=
        Word(static_cast<std::uint32_t>(szTo.size())) + Word(nStrings + static_cast<std::uint32_t>(szStrings.size()));
    szStrings += szTo + '\0';
  }
  // These seven words are the 28 bytes the offsets above count on; the two zeros at the end say
  // there is no hash table.
  return Word(0x950412deu) + Word(0) + Word(n) + Word(28) + Word(28 + n * 8) + Word(0) + Word(0) + szOriginals +
         szTranslations + szStrings;
}

TEST(Catalog, ReadsTranslationsAndSkipsTheHeaderAndEmptyOnes) {
  std::string szError;
  // Four entries go in with the header; the header and the empty translation drop out, which
  // leaves two.
  auto sCatalog = CCatalog::Parse(MoBytes({{"Map", "Karte"}, {"Paused", ""}, {"Yes", "Ja"}}), szError);
  ASSERT_TRUE(sCatalog) << szError;
  EXPECT_EQ(sCatalog->Size(), 2u);
  ASSERT_NE(sCatalog->Find("Map"), nullptr);
  EXPECT_EQ(*sCatalog->Find("Map"), "Karte");
  EXPECT_EQ(sCatalog->Find("Paused"), nullptr);  // untranslated: the English stays
  EXPECT_EQ(sCatalog->Find(""), nullptr);
}

TEST(Catalog, MalformedBytesAreAnErrorNotACrash) {
  const std::string szGood = MoBytes({{"Map", "Karte"}});
  std::string szPastEnd = szGood;
  // This is the low byte of the table offset, which goes from 28 to 127, while the whole catalog
  // is 112 bytes.
  szPastEnd[12] = '\x7f';  // the originals' table far past the end
  std::string szLongText = szGood;
  // Entry 1 of the originals' table starts here, so the length of "Map" goes from 3 to 127.
  szLongText[28 + 8] = '\x7f';  // a length past the end
  const struct {
    const char* szCase;
    std::string szBytes;
  } rCases[] = {
      {"empty", ""},
      {"short", szGood.substr(0, 10)},
      {"not a catalog", std::string(40, 'x')},
      {"tables past the end", szPastEnd},
      {"text past the end", szLongText},
      {"cut short", szGood.substr(0, szGood.size() - 4)},
  };
  // The 40 bytes of 'x' are longer than a header, so they must fail on content, not size. The cut
  // catalog loses the end of "Karte" while its table still gives length 5.
  for (const auto& sCase : rCases) {
    std::string szError;
    EXPECT_FALSE(CCatalog::Parse(sCase.szBytes, szError)) << sCase.szCase;
    EXPECT_FALSE(szError.empty()) << sCase.szCase;
  }
  std::string szError;
  EXPECT_FALSE(CCatalog::Read("/nonexistent/de.mo", szError));
  EXPECT_NE(szError.find("/nonexistent/de.mo"), std::string::npos);
}

// A catalogue that never ends (a pipe nobody writes to, a device) would hold the game at its
// first text: it is refused unopened, and the texts stay English.
TEST(Catalog, OnlyARegularFileIsRead) {
  const std::filesystem::path sFolder =
      std::filesystem::temp_directory_path() / ("hexpop-mo-" + std::to_string(::getpid()));
  // Leftovers must go first, since mkfifo and create_symlink both fail on a name that exists.
  std::filesystem::remove_all(sFolder);
  std::filesystem::create_directories(sFolder);
  const std::filesystem::path sPipe = sFolder / "de.mo";
  ASSERT_EQ(::mkfifo(sPipe.c_str(), 0600), 0);
  const std::filesystem::path sEndless = sFolder / "fr.mo";
  // The link has to be followed to its target for the device to be noticed.
  std::filesystem::create_symlink("/dev/zero", sEndless);
  for (const std::filesystem::path& sFile : {sPipe, sEndless}) {
    std::string szError;
    EXPECT_FALSE(CCatalog::Read(sFile, szError));
    EXPECT_EQ(szError, "cannot read " + sFile.string() + ": it is not a regular file (a device, a pipe or a socket)");
  }
  std::filesystem::remove_all(sFolder);
}

TEST(Catalog, TheBuiltCatalogsTranslateAndEnglishOrAnUnknownLanguageStays) {
  EXPECT_EQ(TrFor("de", "Map"), "Karte");
  EXPECT_EQ(TrFor("el", "Yes"), "Ναι");
  EXPECT_EQ(TrFor("bg", "No"), "Не");
  // The Serbo-Croatian codes share one catalog.
  for (const char* szCode : {"sh", "hr", "sr", "bs"}) EXPECT_EQ(TrFor(szCode, "Map"), "Mapa") << szCode;
  EXPECT_EQ(TrFor("en", "Map"), "Map");
  EXPECT_EQ(TrFor("ja", "Map"), "Map");
  EXPECT_EQ(TrFor("de", "a text no catalog has"), "a text no catalog has");
}

TEST(Catalog, ANumberFillsItsPlaceholder) {
  // No device in this test: the language is English.
  EXPECT_EQ(Tr("Level %d Won", 100), "Level 100 Won");
  // Without a placeholder the number is dropped and the text comes back unchanged.
  EXPECT_EQ(Tr("Map", 3), "Map");
}

TEST(FontChoice, TheMainFontLacksGreekAndCyrillicAndTheFallbackHasThem) {
  ASSERT_EQ(TTF_Init(), 0);
  {
    // The inner block destroys both font holders before TTF_Quit shuts the library down.
    engine::backend::FontSizes sMain(engine::FontFile());
    engine::backend::FontSizes sFallback(engine::FallbackFontFile());
    ASSERT_NE(sMain.At(32), nullptr);
    ASSERT_NE(sFallback.At(32), nullptr);
    const struct {
      const char* szText;
      bool bMain;
    } rCases[] = {
        {"Level 4 Won", true},  {"Überspringen, Łódź, Țară, ğış", true}, {"Πίστα 4", false}, {"Ниво 4\nНапред", false},
        {"\xff broken", false},
    };
    for (const auto& sCase : rCases) {
      EXPECT_EQ(engine::backend::FontDrawsAll(sMain.At(32), sCase.szText), sCase.bMain) << sCase.szText;
      // A lone 0xff byte is not valid UTF-8, so the fallback is not asked to draw that row.
      if (sCase.szText[0] != '\xff') {
        EXPECT_TRUE(engine::backend::FontDrawsAll(sFallback.At(32), sCase.szText)) << sCase.szText;
      }
    }
  }
  TTF_Quit();
}

}  // namespace
