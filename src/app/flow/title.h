// The title screen's controller.
#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace Title {

/// Shows the title for two seconds, then starts play at the stored current level; a tap
/// starts play at once, for players who have seen the title before.
class CTitle : public engine::Component {
 public:
  /// Seconds the title stays.
  static constexpr float TITLE_SECONDS = 2.0f;

  /// Starts the wait.
  void Start() override;
  /// A tap cuts the wait short.
  void Update() override;
  std::string TypeName() const override { return "CTitle"; }

 private:
  engine::Routine CoLoadGame();
  void LoadGame();

  bool m_bLoading = false;
};

}  // namespace Title
