#include "lab.h"

#include <charconv>
#include <climits>
#include <cstdlib>
#include <system_error>

#include <sys/resource.h>

#include "engine/backend/platform.h"
#include "engine/core/routine.h"
#include "engine/engine.h"
#include "engine/render/renderer.h"
#include "game/grid/grid_text.h"
#include "game/pieces/templates.h"
#include "game/play/grid_play.h"
#include "lab_scene.h"
#include "levels/levels.h"

namespace Game {

CLab::CLab(engine::backend::Platform& rPlatform) : m_rPlatform(rPlatform) {
  CLabScene::Register();
  CPhysicsLayers::SetUp(m_rPlatform.GetPhysics());
  // Frames of the lab draw nothing; a picture is drawn on request.
  m_rPlatform.GetEngine().RemoveSubsystem(&m_rPlatform.GetRenderer());
}

nlohmann::ordered_json CLab::RunLine(const std::string& szLine, std::int32_t nLine) {
  std::string szText = szLine;
  if (!szText.empty() && szText.back() == '\r') szText.pop_back();
  if (szText.find_first_not_of(" \t") == std::string::npos || szText.front() == '#') return nullptr;
  std::string szArgs;
  const std::string szCommand = SplitWord(szText, szArgs);
  try {
    const auto it = Commands().find(szCommand);
    if (it == Commands().end()) throw Error("unknown command \"" + szCommand + "\"");
    return it->second(*this, szArgs);
  } catch (const Error& e) {
    m_bAnyFailed = true;
    return {{"error", e.what()}, {"line", nLine}};
  }
}

CLabScene& CLab::FreshScene() {
  engine::Scenes& rScenes = engine::GetScenes();
  rScenes.Load(CLabScene::SCENE_NAME);
  // The new scene replaces the old one at the end of this frame.
  m_rPlatform.RunFrame();
  m_bLoaded = true;
  return Loaded();
}

CLabScene& CLab::Loaded() {
  CLabScene* rLab = m_bLoaded ? engine::GetScenes().FindFirstActive<CLabScene>() : nullptr;
  if (rLab == nullptr) throw Error("no level loaded yet (use level, layout or generate first)");
  return *rLab;
}

engine::RoutineHandle CLab::StartLoader() {
  CGrid& rGrid = *FreshScene().Grid;
  return rGrid.StartRoutine(rGrid.CoLoadLevel());
}

void CLab::FinishLoader(const engine::RoutineHandle& hLoad) {
  // The camera's scrolls are the loader's only waits; 200 rows of them end well within this.
  for (std::int32_t nFrame = 0; !hLoad.Done() && nFrame < 100000; ++nFrame) m_rPlatform.RunFrame();
  // Let the bubbles finish spinning in, so that the grid is at rest.
  Wait(0.3f);
}

void CLab::LoadLevel(std::int32_t nLevel) {
  CLevels::SetCurrentLevel(nLevel);
  m_szLayout = CLevels::LevelData()[static_cast<std::size_t>(nLevel)];
  m_nSection = nLevel / 10;
  FinishLoader(StartLoader());
}

void CLab::LoadLayout(std::int32_t nSection, const std::string& szLayout) {
  // The loader reads the current level's entry of the table; the text stands in for the
  // section's first level while the loader takes its copy, and the entry is put back.
  const std::int32_t nLevel = nSection * 10;
  std::string& rEntry = CLevels::LevelData()[static_cast<std::size_t>(nLevel)];
  const std::string szKept = rEntry;
  rEntry = szLayout;
  CLevels::SetCurrentLevel(nLevel);
  m_szLayout = szLayout;
  m_nSection = nSection;
  const engine::RoutineHandle hLoad = StartLoader();
  rEntry = szKept;
  FinishLoader(hLoad);
}

void CLab::Wait(float fSeconds) {
  // Unscaled: a paused game (time scale 0) must not hold the lab forever.
  const engine::Time& rTime = engine::GetTime();
  const double fEnd = rTime.UnscaledNow() + static_cast<double>(fSeconds);
  while (rTime.UnscaledNow() < fEnd) m_rPlatform.RunFrame();
}

nlohmann::ordered_json CLab::GridRows(const CGrid& rGrid) { return nlohmann::ordered_json(Game::GridRowTexts(rGrid)); }

nlohmann::ordered_json CLab::Number(float f) {
  char szBuffer[32];
  // Adding 0 turns -0 into 0; to_chars gives the shortest text of the float itself.
  const auto sResult = std::to_chars(szBuffer, szBuffer + sizeof szBuffer, f + 0.0f);
  return std::strtod(std::string(szBuffer, sResult.ptr).c_str(), nullptr);
}

double CLab::ProcessorSeconds() {
  rusage sUsage{};
  getrusage(RUSAGE_SELF, &sUsage);
  return static_cast<double>(sUsage.ru_utime.tv_sec + sUsage.ru_stime.tv_sec) +
         static_cast<double>(sUsage.ru_utime.tv_usec + sUsage.ru_stime.tv_usec) * 1e-6;
}

std::int32_t CLab::ParseInt(const std::string& szText, const char* szWhat) {
  std::int64_t n = 0;
  const char* szBegin = szText.data();
  const char* szEnd = szBegin + szText.size();
  const auto sResult = std::from_chars(szBegin, szEnd, n);
  if (szText.empty() || sResult.ec != std::errc() || sResult.ptr != szEnd || n < INT32_MIN || n > INT32_MAX) {
    throw Error(std::string(szWhat) + " must be an integer, not \"" + szText + "\"");
  }
  return static_cast<std::int32_t>(n);
}

std::string CLab::SplitWord(const std::string& szText, std::string& szRest) {
  const std::size_t nSpace = szText.find(' ');
  if (nSpace == std::string::npos) {
    szRest.clear();
    return szText;
  }
  szRest = szText.substr(nSpace + 1);
  return szText.substr(0, nSpace);
}

}  // namespace Game
