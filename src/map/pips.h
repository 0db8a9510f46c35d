// The row of pips that marks which map section is on show.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite.h"

namespace engine {
class UiImage;
}

namespace Map {

/// One pip: lit (and a little bigger) for the section on show.
class CPip : public engine::Component {
 public:
  engine::UiImage* ImageComponent = nullptr;
  engine::Sprite PipOnTexture;
  engine::Sprite PipOffTexture;

  /// Whether the pip is lit.
  bool State() const { return state; }
  /// Lit shows PipOnTexture at scale 1.5, unlit PipOffTexture at scale 1.
  void SetState(bool bState);
  std::string TypeName() const override { return "CPip"; }

 private:
  bool state = false;
};

/// The pip row. When it wakes it takes its child pips, in order, and spreads them evenly
/// across its rectangle.
class CPips : public engine::Component {
 public:
  /// The section on show.
  std::int32_t Number() const { return number; }
  /// Lights the pip of section nNumber and dims every other one.
  void SetNumber(std::int32_t nNumber);
  /// The pips, one per section.
  const std::vector<CPip*>& Pips() const { return m_rPips; }

  /// Takes the child pips and lays them out.
  void Awake() override;
  std::string TypeName() const override { return "CPips"; }

 private:
  std::int32_t number = 0;
  std::vector<CPip*> m_rPips;
};

}  // namespace Map
