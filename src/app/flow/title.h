// The title screen's controller.
#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace Title {

/// Shows the title for two seconds, then starts play at the stored current level.
class CTitle : public engine::Component {
 public:
  /// Seconds the title stays.
  static constexpr float TITLE_SECONDS = 2.0f;

  /// Starts the wait.
  void Start() override;
  std::string TypeName() const override { return "CTitle"; }

 private:
  engine::Routine CoLoadGame();
};

}  // namespace Title
