// The splash screen's controller.
#pragma once

#include "engine/core/component.h"

/// Sets the frame rate the game aims for, then goes on to "Startup".
class CSplash : public engine::Component {
 public:
  /// Aims for 60 frames per second and loads "Startup".
  void Start() override;
  std::string TypeName() const override { return "CSplash"; }
};
