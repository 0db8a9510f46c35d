#include "game/play/dialog_back.h"

#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/render/ui.h"
#include "game/launcher/crossbow.h"

namespace Game {

namespace {
// Opening order across the run: the newest open dialog is the one on top.
std::uint64_t g_nLastOpened = 0;
// The enabled dialogs, so that the ones asked about every frame (by the keys, the focus) are
// found without searching the scene.
std::vector<CDialogBack*>& EnabledDialogs() {
  static std::vector<CDialogBack*> rEnabled;
  return rEnabled;
}
void Forget(CDialogBack* rBack) { std::erase(EnabledDialogs(), rBack); }
}  // namespace

CDialogBack::~CDialogBack() { Forget(this); }

void CDialogBack::OnEnable() {
  Forget(this);
  EnabledDialogs().push_back(this);
  SetOpen(true);
}

void CDialogBack::OnDisable() {
  Forget(this);
  SetOpen(false);
}

bool CDialogBack::IsOpen() const { return m_bOpen && Object().ActiveInHierarchy(); }

void CDialogBack::SetOpen(bool bOpen) {
  m_bOpen = bOpen;
  if (!bOpen) return;
  m_nOpened = ++g_nLastOpened;
  // A pull held while a dialog comes up would fire behind it when let go.
  if (!engine::Engine::Exists()) return;
  if (CCrossbow* rCrossbow = engine::GetScenes().FindFirstActive<CCrossbow>()) rCrossbow->CancelPull();
}

void CDialogBack::SetOpen(engine::SceneObject& rObject, bool bOpen) {
  if (CDialogBack* rBack = rObject.GetComponent<CDialogBack>()) rBack->SetOpen(bOpen);
}

CDialogBack* CDialogBack::Newest() {
  if (!engine::Engine::Exists()) return nullptr;
  CDialogBack* rNewest = nullptr;
  for (CDialogBack* rBack : EnabledDialogs()) {
    if (rBack->IsOpen() && (rNewest == nullptr || rBack->m_nOpened > rNewest->m_nOpened)) rNewest = rBack;
  }
  return rNewest;
}

bool CDialogBack::TakeBackKey() {
  CDialogBack* rNewest = Newest();
  if (rNewest == nullptr) return false;
  if (rNewest->OnBack) rNewest->OnBack();
  return true;
}

void CDialogVeil::Update() {
  if (veil == nullptr) return;
  const engine::SceneObject* rDialog = Object().Parent();
  const CDialogBack* rBack = rDialog != nullptr ? rDialog->GetComponent<CDialogBack>() : nullptr;
  veil->SetRaycastTarget(rBack == nullptr || rBack->IsOpen());
}

}  // namespace Game
