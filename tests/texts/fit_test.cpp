// Every text of every language fits the box the scenes give it, at the size it is drawn at
// on the reference canvas, and every letter of it has a glyph in the font it is drawn with.
//
// The boxes are collected once from the consent screen, the map and the play scene, built
// in German; each box's English text is found from its German one, and each language's
// translation of it is measured in that box.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/flow/store_notice.h"
#include "app/scenes/editor_scene.h"
#include "base/texts.h"
#include "engine/backend/text_fonts.h"
#include "engine/render/assets.h"
#include "engine/render/ui.h"
#include "game/play/grid_play.h"
#include "game/play/message_play.h"
#include "game/play/messages.h"
#include "map/section.h"
#include "shell/shell_fixture.h"

namespace {

constexpr const char* BUILT_IN = "de";
// What the level placeholders are measured with: the widest level number.
constexpr std::int64_t WIDEST_LEVEL = 100;
// Drawn in the play field, where no box limits it.
const std::set<std::string> UNBOXED = {"BONUS\nx%d"};

struct SBox {
  std::string szWhere;  // scene and object, for the failure message
  std::string szText;   // the English text (a template entry), or a text shown as it is
  float fFontSize = 0.0f;
  engine::Vec2 sSize;
};

// The template's texts, read from po/hexpop.pot.
std::vector<std::string> TemplateTexts() {
  std::ifstream sIn(std::string(HEXPOP_SOURCE_DIR) + "/po/hexpop.pot");
  std::vector<std::string> rTexts;
  std::string szLine;
  std::string* rOpen = nullptr;
  auto unquote = [](const std::string& szQuoted) {
    std::string szOut;
    for (std::size_t i = 1; i + 1 < szQuoted.size(); ++i) {
      if (szQuoted[i] == '\\' && i + 2 < szQuoted.size()) {
        const char c = szQuoted[++i];
        szOut += c == 'n' ? '\n' : c;
      } else {
        szOut += szQuoted[i];
      }
    }
    return szOut;
  };
  while (std::getline(sIn, szLine)) {
    if (szLine.rfind("msgid ", 0) == 0) {
      rTexts.push_back(unquote(szLine.substr(6)));
      rOpen = &rTexts.back();
    } else if (!szLine.empty() && szLine[0] == '"' && rOpen != nullptr) {
      *rOpen += unquote(szLine);
    } else {
      rOpen = nullptr;
    }
  }
  return rTexts;
}

std::string WithLevel(std::string szText) {
  if (const std::size_t nAt = szText.find("%d"); nAt != std::string::npos) {
    szText.replace(nAt, 2, std::to_string(WIDEST_LEVEL));
  }
  return szText;
}

class CBoxes : public shell_test::ShellTest {
 public:
  void TestBody() override {}
  void Open() { SetUp(); }
  void Close() { TearDown(); }

  std::vector<SBox> Collect() {
    std::map<std::string, std::string> sEnglishOf;
    for (const std::string& szText : TemplateTexts()) sEnglishOf.emplace(TrFor(BUILT_IN, szText.c_str()), szText);
    std::vector<SBox> rBoxes;
    std::set<const engine::UiText*> sSpecial;
    auto add = [&](const std::string& szScene, const engine::UiText& rText, const std::string& szEnglish) {
      rBoxes.push_back({szScene + "/" + rText.Object().Name(), szEnglish, rText.FontSize(), rText.Size()});
      sSpecial.insert(&rText);
    };
    auto addAll = [&](const std::string& szScene) {
      for (const auto& rObject : Run().Scenes().Active().Objects()) {
        for (const auto& rComponent : rObject->Components()) {
          const auto* rText = dynamic_cast<const engine::UiText*>(rComponent.get());
          if (rText == nullptr || sSpecial.count(rText) != 0 || rText->Text().empty()) continue;
          auto it = sEnglishOf.find(rText->Text());
          rBoxes.push_back({szScene + "/" + rObject->Name(), it != sEnglishOf.end() ? it->second : rText->Text(),
                            rText->FontSize(), rText->Size()});
        }
      }
    };

    shell_test::CRun& rConsent = StartWithAdverts(BUILT_IN, "GDPR");
    EXPECT_EQ(rConsent.SceneName(), "GDPR");
    addAll("GDPR");

    shell_test::CRun& rMap = Start(BUILT_IN, "Map");
    rMap.Frames(2);
    Map::CSection* rSection = rMap.Scenes().FindFirstActive<Map::CSection>();
    EXPECT_NE(rSection, nullptr);
    if (rSection != nullptr) {
      for (const char* szName : Map::CSection::SectionNames) add("Map", *rSection->TextComponent, szName);
      add("Map", *rSection->TextComponent, "Your levels");  // the title of the player's levels
      add("Map", *rSection->MessagePlay->Level, "Level %d");
    }
    addAll("Map");
    // The developer-page button is built only when the build names a page: its label's box.
    rBoxes.push_back({"Map/Web/Label", "More games", 44.0f, {280.0f, 80.0f}});
    // The store's notice, shown only when the store was damaged or a save failed.
    for (const char* szText : {"Some of your progress could not be read.", "Your progress could not be saved."}) {
      rBoxes.push_back({"StoreNotice", szText, App::STORE_NOTICE_FONT_SIZE, App::STORE_NOTICE_BOX});
    }

    shell_test::CRun& rGame = Start(BUILT_IN, "Game");
    rGame.Frames(2);
    Game::CGrid* rGrid = rGame.Scenes().FindFirstActive<Game::CGrid>();
    EXPECT_NE(rGrid, nullptr);
    if (rGrid != nullptr) {
      add("Game", *rGrid->MessageWon->Title, "Level %d Won");
      add("Game", *rGrid->MessageLost->Title, "Level %d Lost");
      add("Game", *rGrid->MessageWon->Title, "Your level");  // a shared level's title
      // The words written on the banner and under the last-shots number, one per picture.
      auto words = [&](engine::SceneObject& rMessage, std::initializer_list<const char*> rTexts) {
        for (engine::Transform* rChild : rMessage.GetTransform().Children()) {
          if (const auto* rText = rChild->Object().GetComponent<engine::UiText>()) {
            for (const char* szText : rTexts) add("Game", *rText, szText);
          }
        }
      };
      words(rGrid->MessageWinLost->Object(), {"Level Clear!", "Out of Shots"});
      words(rGrid->Message123->Object(), {"last shot!", "shots left"});
    }
    addAll("Game");

    shell_test::CRun& rEditor = Start(BUILT_IN, "Editor");
    rEditor.Frames(2);
    // The editor's texts of its other states: refusals, the proof's lines, the labels' forms.
    for (const App::CEditorScene::STextBox& s : App::CEditorScene::StateTexts()) {
      rBoxes.push_back({std::string("Editor/") + s.szText, s.szText, s.fFontSize, s.sSize});
    }
    addAll("Editor");
    return rBoxes;
  }
};

const std::vector<SBox>& Boxes() {
  static const std::vector<SBox> rBoxes = [] {
    CBoxes sBoxes;
    sBoxes.Open();
    std::vector<SBox> rFound = sBoxes.Collect();
    sBoxes.Close();
    return rFound;
  }();
  return rBoxes;
}

// The two fonts the painter chooses between, at whole-pixel sizes.
class CFonts {
 public:
  CFonts() : m_sMain(engine::FontFile()), m_sFallback(engine::FallbackFontFile()) {}
  // The font the painter draws `szText` with at `nPx`.
  TTF_Font* For(const std::string& szText, int nPx) {
    TTF_Font* rMain = m_sMain.At(nPx);
    if (rMain != nullptr && engine::backend::FontDrawsAll(rMain, szText)) return rMain;
    return m_sFallback.At(nPx);
  }

 private:
  // Open before the fonts and closed after them.
  struct STtf {
    STtf() { TTF_Init(); }
    ~STtf() { TTF_Quit(); }
  } m_sTtf;
  engine::backend::FontSizes m_sMain;
  engine::backend::FontSizes m_sFallback;
};

class TextFit : public ::testing::TestWithParam<std::string> {};

TEST_P(TextFit, EveryTextFitsItsBoxWithEveryLetterDrawn) {
  const std::string& szLanguage = GetParam();
  ASSERT_FALSE(Boxes().empty());
  CFonts sFonts;
  for (const SBox& sBox : Boxes()) {
    const std::string szText = WithLevel(TrFor(szLanguage, sBox.szText.c_str()));
    SCOPED_TRACE(sBox.szWhere + ": \"" + szText + "\"");
    const int nPx = static_cast<int>(sBox.fFontSize + 0.5f);
    TTF_Font* rFont = sFonts.For(szText, nPx);
    ASSERT_NE(rFont, nullptr);
    EXPECT_TRUE(engine::backend::FontDrawsAll(rFont, szText)) << "a letter neither font has";
    std::istringstream sLines(szText);
    std::string szLine;
    int nWidest = 0;
    int nLines = 0;
    while (std::getline(sLines, szLine)) {
      int nW = 0;
      int nH = 0;
      ASSERT_EQ(TTF_SizeUTF8(rFont, szLine.c_str(), &nW, &nH), 0) << TTF_GetError();
      nWidest = std::max(nWidest, nW);
      ++nLines;
    }
    EXPECT_LE(static_cast<float>(nWidest), sBox.sSize.x) << "wider than its box at " << nPx << " px";
    EXPECT_LE(static_cast<float>(nLines * TTF_FontLineSkip(rFont)), sBox.sSize.y + 0.5f * sBox.fFontSize)
        << nLines << " lines taller than its box at " << nPx << " px";
  }
}

std::vector<std::string> Languages() {
  std::vector<std::string> rLanguages = {"en"};
  for (const auto& rEntry : std::filesystem::directory_iterator(std::string(HEXPOP_SOURCE_DIR) + "/po")) {
    if (rEntry.path().extension() == ".po") rLanguages.push_back(rEntry.path().stem().string());
  }
  std::sort(rLanguages.begin(), rLanguages.end());
  return rLanguages;
}

INSTANTIATE_TEST_SUITE_P(Catalogs, TextFit, ::testing::ValuesIn(Languages()),
                         [](const ::testing::TestParamInfo<std::string>& rInfo) { return rInfo.param; });

TEST(TextFit, EveryTextOfTheTemplateHasABox) {
  std::set<std::string> sBoxed;
  for (const SBox& sBox : Boxes()) sBoxed.insert(sBox.szText);
  for (const std::string& szText : TemplateTexts()) {
    if (szText.empty() || UNBOXED.count(szText) != 0) continue;
    EXPECT_EQ(sBoxed.count(szText), 1u) << "no box found for \"" << szText << "\"";
  }
}

}  // namespace

namespace shell_test {
namespace {

// The words on the banner and under the last-shots number follow the picture shown.
class PictureWords : public ShellTest {
 protected:
  std::string Words(engine::Component& rMessage) {
    for (engine::Transform* rChild : rMessage.Object().GetTransform().Children()) {
      if (const auto* rText = rChild->Object().GetComponent<engine::UiText>()) return rText->Text();
    }
    return "(no words)";
  }
};

TEST_F(PictureWords, FollowThePictureInThePlayersLanguage) {
  CRun& rRun = Start("de", "Game");
  rRun.Frames(2);
  Game::CGrid* rGrid = rRun.Scenes().FindFirstActive<Game::CGrid>();
  ASSERT_NE(rGrid, nullptr);
  const struct {
    int nShots;
    const char* szWords;
  } rShots[] = {{3, "Schüsse übrig"}, {1, "letzter Schuss!"}, {2, "Schüsse übrig"}};
  for (const auto& sCase : rShots) {
    rGrid->Message123->Show(sCase.nShots);
    rRun.Frames(1);
    EXPECT_EQ(Words(*rGrid->Message123), sCase.szWords) << sCase.nShots;
  }
  for (bool bWin : {true, false, true}) {
    rGrid->MessageWinLost->Show(bWin);
    rRun.Frames(1);
    EXPECT_EQ(Words(*rGrid->MessageWinLost), bWin ? "Geschafft!" : "Schüsse alle!") << bWin;
  }
}

// The light text of lettering drawn with a dark edge, and whether every edge copy says the same.
std::pair<std::string, bool> Outlined(engine::SceneObject& rLettering) {
  std::string szText = "(no words)";
  bool bEdged = false;
  std::vector<std::string> rEdges;
  for (engine::Transform* rChild : rLettering.GetTransform().Children()) {
    const auto* rText = rChild->Object().GetComponent<engine::UiText>();
    if (rText == nullptr) continue;
    if (rChild->Object().Name() == "Edge") rEdges.push_back(rText->Text());
    if (rChild->Object().Name() == "Text") szText = rText->Text();
  }
  bEdged = !rEdges.empty();
  for (const std::string& szEdge : rEdges) bEdged = bEdged && szEdge == szText;
  return {szText, bEdged};
}

TEST_F(PictureWords, CountInAndNewBestAreWrittenInThePlayersLanguage) {
  CRun& rRun = Start("de", "Game");
  Game::CGrid* rGrid = rRun.Scenes().FindFirstActive<Game::CGrid>();
  ASSERT_NE(rGrid, nullptr);
  CMessageReadySetGo* rCount = rGrid->MessageReadySetGo;
  ASSERT_NE(rCount, nullptr);
  // The words seen one after another while the introduction plays, one at a time.
  std::vector<std::string> rSeen;
  for (int nFrame = 0; nFrame < 60 * 10 && (rSeen.empty() || rGrid->IsIntroductionRunning()); ++nFrame) {
    rRun.Frames(1);
    if (!rCount->Object().ActiveSelf()) continue;
    int nShown = 0;
    for (engine::SceneObject* rWord : rCount->Words) {
      ASSERT_NE(rWord, nullptr);
      if (!rWord->ActiveSelf()) continue;
      ++nShown;
      const auto [szText, bEdged] = Outlined(*rWord);
      EXPECT_TRUE(bEdged) << szText;
      if (rSeen.empty() || rSeen.back() != szText) rSeen.push_back(szText);
    }
    EXPECT_LE(nShown, 1);
  }
  EXPECT_EQ(rSeen, (std::vector<std::string>{"Bereit?", "Fertig...", "Los!"}));

  engine::SceneObject* rNewBest = rGrid->MessageWon->TextHiScore;
  ASSERT_NE(rNewBest, nullptr);
  ASSERT_EQ(rNewBest->GetTransform().Children().size(), 1u);
  const auto [szBest, bBestEdged] = Outlined(rNewBest->GetTransform().Children().front()->Object());
  EXPECT_EQ(szBest, "Neuer Rekord!");
  EXPECT_TRUE(bBestEdged);
}

}  // namespace
}  // namespace shell_test
