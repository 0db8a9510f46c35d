// The map screen's controller: one section of ten levels at a time.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class SceneObject;
class UiText;
}  // namespace engine

namespace Game {
class CMessagePlay;
struct SLevelFile;
}  // namespace Game
class CMessageExit;

namespace Map {

class CBackground;
class CLevel;
class CPips;

/// Builds the screen of the current section from the progress store when the scene starts:
/// background, pips, title, the ten level buttons with their stars or padlocks, and the play
/// dialog when the last result asked for it. Changing section stores it and loads the map again.
///
/// After the sections come the pages of the player's own levels (Game::CMyLevels), ten a page,
/// on the same buttons: their stars and ticks from their own keys, a button to make a level
/// and, in a browser, to import and download one. Which page is on show is kept in memory only,
/// so that they never move the map's progress.
class CSection : public engine::Component {
 public:
  static constexpr std::int32_t nLevelsPreSection = 10;
  static constexpr std::int32_t TOTAL_SECTIONS = 10;
  static constexpr const char* SCENE_GAME_NAME = "Game";
  static constexpr const char* SCENE_EDITOR_NAME = "Editor";
  /// Titles of the ten sections.
  static const std::array<const char*, TOTAL_SECTIONS> SectionNames;

  /// The level buttons in display order (index 0 is the first level of the section).
  std::vector<CLevel*> LevelObjects;
  CPips* PipsObject = nullptr;
  CBackground* BackgroundObject = nullptr;
  engine::SceneObject* ButtonLeft = nullptr;
  engine::SceneObject* ButtonRight = nullptr;
  engine::UiText* TextComponent = nullptr;
  /// The mark that the player has won every level, shown once the game is complete.
  engine::SceneObject* GameCompleteMark = nullptr;
  Game::CMessagePlay* MessagePlay = nullptr;
  CMessageExit* MessageExit = nullptr;
  /// The way to the player's levels from the sections.
  engine::SceneObject* MyLevelsButton = nullptr;
  /// On the pages of the player's levels: a new level in the editor, and an upload (browser).
  engine::SceneObject* MakeLevelButton = nullptr;
  engine::SceneObject* ImportButton = nullptr;
  /// The developer-page button, when the build has one: the sections' only.
  engine::SceneObject* WebButton = nullptr;

  /// The page of the player's levels on show, -1 while a section is.
  static inline std::int32_t MinePage = -1;
  /// Opens the editor on a level: the app sets it where it registers the Editor scene. Null
  /// hides the edit buttons.
  static inline void (*OpenDraft)(const Game::SLevelFile& sFile) = nullptr;
  /// Whether the Editor scene is there to open.
  static bool EditorThere();
  /// Loads the Editor scene, on rFile (through OpenDraft) when one is given.
  static void OpenEditor(const Game::SLevelFile* rFile);

  /// Shows the first page of the player's levels.
  void OnClickMyLevels();
  /// Asks the browser's page for a level file to import.
  void OnClickImport();

  /// Shows the previous section.
  void OnClickLeft();
  /// Shows the next section.
  void OnClickRight();
  /// Places the ten buttons 4-4-2 and switches off their number wrappers (the scene calls it
  /// once when it builds the map).
  void Position();

  /// Sets up the screen.
  void Start() override;
  /// The back key: an open dialog's close button; else the previous section, or the exit
  /// dialog in the first.
  void Update() override;
  std::string TypeName() const override { return "CSection"; }

 private:
  void StartMine();
};

}  // namespace Map
