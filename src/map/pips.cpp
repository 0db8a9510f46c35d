/*
 * Lights one pip of a row and lays the row out. Awake collects the pips that SetNumber later
 * walks, so it has to run first.
 */
#include "map/pips.h"

#include "engine/core/scene_object.h"
#include "engine/render/ui.h"

namespace Map {

void CPip::SetState(bool bState) {
  state = bState;
  if (ImageComponent != nullptr) ImageComponent->SetSprite(bState ? PipOnTexture : PipOffTexture);
  const float fScale = bState ? 1.5f : 1.0f;
  GetTransform().SetLocalScale({fScale, fScale, 1.0f});
}

void CPips::SetNumber(std::int32_t nNumber) {
  number = nNumber;
  for (std::size_t i = 0; i < m_rPips.size(); ++i) {
    // A number that matches no index leaves every pip dim.
    if (m_rPips[i] != nullptr) m_rPips[i]->SetState(static_cast<std::int32_t>(i) == nNumber);
  }
}

void CPips::Awake() {
  m_rPips.clear();
  for (engine::Transform* rChild : GetTransform().Children()) {
    // Children without a CPip are skipped and take up no index.
    if (CPip* rPip = rChild->Object().GetComponent<CPip>()) m_rPips.push_back(rPip);
  }
  const engine::UiElement* rRect = Object().GetComponent<engine::UiElement>();
  if (rRect == nullptr || m_rPips.empty()) return;
  const float w = rRect->Width();
  const float fStep = w / static_cast<float>(m_rPips.size());
  // Centres the row: width 100 with 4 pips gives step 25 and positions -37.5, -12.5, 12.5 and
  // 37.5.
  float fX = -0.5f * (w - fStep);
  for (CPip* rPip : m_rPips) {
    rPip->GetTransform().SetLocalPosition({fX, 0.0f, 0.0f});
    fX += fStep;
  }
}

}  // namespace Map
