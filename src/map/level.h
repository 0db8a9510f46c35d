// A level button of the map, with its number, its stars and its padlock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"
#include "levels/my_levels.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace Game {
class CMessagePlay;
}

namespace Map {

/// A text label wrapper: setting the text shows it.
class CText : public engine::Component {
 public:
  engine::UiText* TextComponent = nullptr;

  /// The text last set.
  const std::string& Text() const { return text; }
  /// Stores and shows the text.
  void SetText(const std::string& szText);
  std::string TypeName() const override { return "CText"; }

 private:
  std::string text;
};

/// The stars earned on a level: one of four pictures, for 0 to 3 stars.
class CStars : public engine::Component {
 public:
  engine::UiImage* ImageComponent = nullptr;
  engine::Sprite StarTexture0;
  engine::Sprite StarTexture1;
  engine::Sprite StarTexture2;
  engine::Sprite StarTexture3;

  /// The number last set.
  std::int32_t Number() const { return number; }
  /// Stores the number and shows its picture; a number outside 0..3 leaves the picture.
  void SetNumber(std::int32_t nNumber);
  std::string TypeName() const override { return "CStars"; }

 private:
  std::int32_t number = 0;
};

/// One level button: open levels show their number and stars and open the play dialog,
/// locked ones show a padlock and wobble when pressed. On the page of the player's own levels
/// a button stands for one of them: pressed, it plays it at once as a shared level; a broken
/// one is locked.
class CLevel : public engine::Component {
 public:
  CText* TextObject = nullptr;
  CStars* StarsObject = nullptr;
  engine::UiImage* PadlockImage = nullptr;
  /// The tick that marks a won level, stars or none.
  engine::UiImage* ClearedImage = nullptr;
  /// The small button that opens one of the player's levels in the editor.
  engine::SceneObject* EditButton = nullptr;
  /// The small button that downloads it, in a browser.
  engine::SceneObject* DownloadButton = nullptr;
  Game::CMessagePlay* MessagePlay = nullptr;
  /// The button's own picture and its open and locked looks.
  engine::UiImage* ButtonImage = nullptr;
  engine::Sprite OpenTexture;
  engine::Sprite LockedTexture;

  /// Whether the level is locked.
  bool Locked() const { return locked; }
  /// Stores it; a locked button shows the padlock, an open one its number (never both).
  void SetLocked(bool bLocked);
  /// The level index (0..99).
  std::int32_t Level() const { return level; }
  /// Stores it, shows nLevel + 1 and names the button's object "Level " + nLevel.
  void SetLevel(std::int32_t nLevel);
  /// The stars shown.
  std::int32_t Stars() const { return stars; }
  /// Stores them and shows them.
  void SetStars(std::int32_t nStars);

  /// Makes the button stand for the player's level sLevel, the nIndex-th of the list (shown
  /// as nIndex + 1, the object named "My level " + nIndex); bEditable shows its edit button.
  void SetMine(std::int32_t nIndex, const Game::SMyLevel& sLevel, bool bEditable);
  /// The player's level it stands for, or nullopt for a level of the map.
  const std::optional<Game::SMyLevel>& Mine() const { return mine; }

  /// Whether the level is marked as won.
  bool Cleared() const { return cleared; }
  /// Stores it and shows the tick when it is won, so that a win without a star still shows.
  void SetCleared(bool bCleared);

  /// A press on the button: opens the level's play dialog, or wobbles a locked button.
  void OnClick();
  /// A press on the edit button: the player's level opens in the editor.
  void OnClickEdit();
  /// A press on the download button: the browser gets its level file.
  void OnClickDownload();
  std::string TypeName() const override { return "CLevel"; }

 private:
  engine::Routine CoWobble();

  bool locked = false;
  bool cleared = false;
  std::int32_t level = 0;
  std::int32_t stars = 0;
  std::optional<Game::SMyLevel> mine;
};

}  // namespace Map
