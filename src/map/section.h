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
}
class CMessageExit;

namespace Map {

class CBackground;
class CLevel;
class CPips;

/// Builds the screen of the current section from the progress store when the scene starts:
/// background, pips, title, the ten level buttons with their stars or padlocks, and the play
/// dialog when the last result asked for it. Changing section stores it and loads the map again.
class CSection : public engine::Component {
 public:
  static constexpr std::int32_t nLevelsPreSection = 10;
  static constexpr std::int32_t TOTAL_SECTIONS = 10;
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
};

}  // namespace Map
