// The map's play dialog of a level, and the loading bar that follows the play scene's load.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {
class Scene;
class SceneLoad;
class SceneObject;
class UiImage;
class UiText;
}  // namespace engine

/// The loading bar: loads a scene asynchronously and stretches the bar with its progress.
class CMessageLoading : public engine::Component {
 public:
  /// Full width of the bar, in canvas units.
  static constexpr float BAR_WIDTH = 240.0f;

  /// The bar; its width is progress x 240.
  engine::UiImage* Percentage = nullptr;
  /// The load in progress (null before LoadLevel).
  const engine::SceneLoad* async = nullptr;

  /// Starts loading szName asynchronously and follows its progress each frame until it is
  /// done; the new scene then replaces this one.
  engine::Routine LoadLevel(std::string szName);
  std::string TypeName() const override { return "CMessageLoading"; }

 private:
  void SetWidth(float fWidth);
};

namespace Game {

class CBigStar;

/// The dialog the map opens for a level: its number, best score and stars, Play (with the
/// loading bar) and Close.
class CMessagePlay : public engine::Component {
 public:
  /// "MessagePlay": the level's title, three big stars, the best score, Play with its loading
  /// bar ("MessageLoading") and Close.
  static CMessagePlay* Build(engine::Scene& rScene, engine::SceneObject* rCanvas);

  engine::UiText* Level = nullptr;
  std::array<CBigStar*, 3> Stars{};
  engine::UiText* Hiscore = nullptr;
  CMessageLoading* MessageLoading = nullptr;

  /// Activates the dialog and slides it in for level nLevel (an index).
  void Show(std::int32_t nLevel, std::int32_t nHiscore, std::int32_t nStars);
  /// Shows the loading bar and loads the play scene.
  void OnButtonPlayClicked();
  /// Slides the dialog out.
  void OnButtonCloseClicked();
  /// The back key: Close, unless the level is already loading.
  void OnBackKey();
  std::string TypeName() const override { return "CMessagePlay"; }

 private:
  engine::Routine CoShow(std::int32_t nLevel, std::int32_t nHiscore, std::int32_t nStars);
  engine::Routine CoHide();
};

}  // namespace Game
