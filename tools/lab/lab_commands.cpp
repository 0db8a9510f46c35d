// The lab's commands and their reports.
#include <array>
#include <cmath>
#include <filesystem>

#include "engine/backend/platform.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/play/grid_play.h"
#include "lab.h"
#include "lab_scene.h"
#include "levels/bubble_kinds.h"
#include "levels/generate.h"
#include "levels/level_format.h"
#include "levels/levels.h"

namespace Game {
namespace {

// The two limits fit together: LoadLevel takes section nLevel / 10 and LoadLayout loads level
// nSection * 10, so sections 0 to 9 lead to levels 0 to 90, all inside 0..99.
constexpr std::int32_t kLevels = 100;
constexpr std::int32_t kSections = 10;

// The text is not trimmed. "grid" and "grid " both arrive here as empty, because SplitWord drops
// one space, but a second trailing space is left over and counts as an argument.
void NoArguments(const std::string& szArgs, const char* szCommand) {
  if (!szArgs.empty()) throw CLab::Error(std::string(szCommand) + " takes no arguments");
}

// LoadLevel indexes the level table with this number as it stands, so the range must be settled
// here. ParseInt already refuses empty text and trailing characters.
std::int32_t LevelArgument(const std::string& szText) {
  const std::int32_t nLevel = CLab::ParseInt(szText, "the level index");
  if (nLevel < 0 || nLevel >= kLevels) throw CLab::Error("level index " + szText + " is outside 0..99");
  return nLevel;
}

// level N: level index N of the level table.
nlohmann::ordered_json CmdLevel(CLab& rLab, const std::string& szArgs) {
  const std::int32_t nLevel = LevelArgument(szArgs);
  // A level whose file was not read has nothing to show: an empty grid would read as a level.
  if (const std::string szWhy = CLevels::WhyUnplayable(nLevel); !szWhy.empty()) {
    throw CLab::Error("level " + std::to_string(nLevel) + " cannot be played: " + szWhy);
  }
  rLab.LoadLevel(nLevel);
  return {{"cmd", "level"}, {"level", nLevel}, {"bubbles", rLab.Loaded().Grid->m_bBubblesInGrid}};
}

// layout S TEXT: TEXT (the rest of the line) with the colours of section S.
nlohmann::ordered_json CmdLayout(CLab& rLab, const std::string& szArgs) {
  std::string szText;
  // Only the first space splits, so the layout text may hold spaces itself: "3 a b" gives section
  // "3" and text "a b". With nothing after the section the text is empty and is loaded as such.
  const std::string szSection = CLab::SplitWord(szArgs, szText);
  const std::int32_t nSection = CLab::ParseInt(szSection, "the section");
  if (nSection < 0 || nSection >= kSections) throw CLab::Error("section " + szSection + " is outside 0..9");
  rLab.LoadLayout(nSection, szText);
  return {{"cmd", "layout"}, {"section", nSection}, {"bubbles", rLab.Loaded().Grid->m_bBubblesInGrid}};
}

// generate N SEED: a generated layout written into entry N, then loaded.
nlohmann::ordered_json CmdGenerate(CLab& rLab, const std::string& szArgs) {
  std::string szSeed;
  // Both numbers are read before anything changes, so a bad seed leaves the random source, the
  // table and the loaded scene alone.
  const std::int32_t nLevel = LevelArgument(CLab::SplitWord(szArgs, szSeed));
  const std::int32_t nSeed = CLab::ParseInt(szSeed, "the seed");
  // The source must be seeded before the layout is generated. Widening to 64 signed bits first
  // spells out the sign extension: seed -1 becomes 18446744073709551615.
  engine::Engine::Current().SeedRandom(static_cast<std::uint64_t>(static_cast<std::int64_t>(nSeed)));
  // The table entry is not put back afterwards, unlike in LoadLayout, so a later "level N" loads
  // the generated layout.
  CGenerate::GenerateLevel(nLevel);
  rLab.LoadLevel(nLevel);
  return {{"cmd", "generate"}, {"level", nLevel}, {"seed", nSeed}, {"bubbles", rLab.Loaded().Grid->m_bBubblesInGrid}};
}

nlohmann::ordered_json CmdGrid(CLab& rLab, const std::string& szArgs) {
  NoArguments(szArgs, "grid");
  const CGrid& rGrid = *rLab.Loaded().Grid;
  nlohmann::ordered_json sCounts = nlohmann::ordered_json::array();
  for (const std::int32_t n : rGrid.m_nGridColourCount) sCounts.push_back(n);
  return {{"cmd", "grid"},
          {"rows", CLab::GridRows(rGrid)},
          {"bubbles", rGrid.m_bBubblesInGrid},
          {"colourCounts", sCounts},
          {"lowest", CLab::Number(rGrid.m_fLowestBubblePositionInGrid)}};
}

// Types, colours and the bubble count are taken from the grid as it is now, while the row count
// comes from the layout text last loaded. After a "land" the two can therefore differ.
nlohmann::ordered_json CmdStats(CLab& rLab, const std::string& szArgs) {
  NoArguments(szArgs, "stats");
  const CGrid& rGrid = *rLab.Loaded().Grid;
  std::array<std::int32_t, CBubbleKinds::TOTAL> nTypes{};
  for (std::int32_t nColumn = 0; nColumn < CConst::TOTAL_ARENA_COLUMNS; ++nColumn) {
    for (std::int32_t nRow = 0; nRow < CConst::TOTAL_ARENA_ROWS; ++nRow) {
      if (const CBubble* rBubble = rGrid.GetBubbleInGridAtPos(nColumn, nRow)) {
        nTypes[static_cast<std::size_t>(rBubble->Type())] += 1;
      }
    }
  }
  nlohmann::ordered_json sTypes = nlohmann::ordered_json::object();
  // Kinds with no bubbles are listed too, with 0, and the ordered object keeps them in the order
  // of the KINDS table.
  for (const CBubbleKinds::SKind& sKind : CBubbleKinds::KINDS) {
    sTypes[sKind.szName] = nTypes[static_cast<std::size_t>(sKind.type)];
  }
  nlohmann::ordered_json sColours = nlohmann::ordered_json::array();
  for (std::int32_t n = 0; n < CConst::TOTAL_BUBBLE_COLOURS; ++n) {
    if (rGrid.IsBubbleColourStillInGrid(n)) sColours.push_back(CColour::Name(n));
  }
  const CLevelFormat::SLayout sLayout =
      CLevelFormat::Read(rLab.LayoutText(), CLevels::SectionColourMap(rLab.LayoutSection()));
  return {{"cmd", "stats"},
          {"rows", sLayout.nRows},
          {"types", sTypes},
          {"colours", sColours},
          {"bubbles", rGrid.m_bBubblesInGrid}};
}

nlohmann::ordered_json CmdText(CLab& rLab, const std::string& szArgs) {
  NoArguments(szArgs, "text");
  // Called only for its throw: without it, "text" before any load would report an empty layout
  // instead of an error.
  rLab.Loaded();
  return {{"cmd", "text"}, {"layout", rLab.LayoutText()}};
}

// picture FILE: the loaded grid, every row of its layout, drawn with the game's art.
nlohmann::ordered_json CmdPicture(CLab& rLab, const std::string& szArgs) {
  if (szArgs.empty()) throw CLab::Error("picture needs a file name");
  CLabScene& rScene = rLab.Loaded();
  const CLevelFormat::SLayout sLayout =
      CLevelFormat::Read(rLab.LayoutText(), CLevels::SectionColourMap(rLab.LayoutSection()));
  const std::int32_t nRows = std::max(sLayout.nRows, 1);

  // Frame the whole width of the field (odd rows reach 4.0, even ones 4.4) and every row,
  // with a margin of a quarter bubble; the picture is as tall as that takes.
  constexpr float kPixelsPerUnit = 60.0f;
  constexpr float kMargin = 0.2f;
  const float fTop = CConst::BUBBLE_RADIUS + kMargin;
  const float fBottom = -static_cast<float>(nRows - 1) * CConst::BUBBLE_SPACE - CConst::BUBBLE_RADIUS - kMargin;
  const float fWidth = CConst::SCREEN_SIZEX + 2.0f * (CConst::BUBBLE_RADIUS + kMargin);
  const auto nWidth = static_cast<std::int32_t>(std::lround(fWidth * kPixelsPerUnit));
  const auto nHeight = static_cast<std::int32_t>(std::lround((fTop - fBottom) * kPixelsPerUnit));

  engine::Renderer& rRenderer = rLab.GetPlatform().GetRenderer();
  const engine::PixelSize sScreen = rRenderer.ScreenSize();
  engine::Transform& rCamera = rScene.Camera->GetTransform();
  const engine::Vec3 sCameraAt = rCamera.Position();
  const float fCameraSize = rScene.Camera->OrthographicSize();
  rRenderer.SetScreenSize({nWidth, nHeight}, false);
  rScene.Camera->SetOrthographicSize(static_cast<float>(nHeight) / kPixelsPerUnit * 0.5f);
  rCamera.SetPosition({0.0f, (fTop + fBottom) * 0.5f, 0.0f});
  // The husks hang from the camera; a picture of the grid alone leaves them out.
  if (rScene.HusksRoot != nullptr) rScene.HusksRoot->SetActive(false);
  rRenderer.Draw();
  if (rScene.HusksRoot != nullptr) rScene.HusksRoot->SetActive(true);
  std::string szWhy;
  const bool bSaved = rRenderer.SaveScreenshot(std::filesystem::path(szArgs), szWhy);
  // Later commands see the play screen and camera as they were.
  rRenderer.SetScreenSize(sScreen, false);
  rScene.Camera->SetOrthographicSize(fCameraSize);
  rCamera.SetPosition(sCameraAt);
  if (!bSaved) throw CLab::Error("cannot write picture " + szArgs + ": " + szWhy);
  return {{"cmd", "picture"}, {"file", szArgs}, {"width", nWidth}, {"height", nHeight}, {"rows", nRows}};
}

}  // namespace

// The table is built on the first call, which makes it usable by other source files that add
// commands during static initialisation, whichever of them runs first. They use emplace, which
// keeps an existing entry when the word is already taken.
std::map<std::string, CLab::Handler>& CLab::Commands() {
  static std::map<std::string, Handler> sCommands = {
      {"level", &CmdLevel}, {"layout", &CmdLayout}, {"generate", &CmdGenerate}, {"grid", &CmdGrid},
      {"stats", &CmdStats}, {"text", &CmdText},     {"picture", &CmdPicture},
  };
  return sCommands;
}

}  // namespace Game
