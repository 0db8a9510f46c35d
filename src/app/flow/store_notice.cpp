/*
 * Watches the settings store from a persistent object and puts a line of text over the active
 * scene when the store reports damage or a failed save. Each frame first runs down the timer of a
 * line being shown, and looks at the store only once that has ended. The watcher and its flags
 * outlive scene changes, while the label belongs to the scene it was made in.
 */
#include "app/flow/store_notice.h"

#include <string>

#include "app/scenes/shell_ui.h"
#include "base/texts.h"
#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/render/canvas.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/ui.h"

namespace App {

namespace {

constexpr const char* DAMAGE_TEXT = TrNoop("Some of your progress could not be read.");
constexpr const char* SAVE_TEXT = TrNoop("Your progress could not be saved.");

class CStoreNotice : public engine::Component {
 public:
  void Update() override {
    engine::Scenes& rScenes = engine::GetScenes();
    if (m_fShowing > 0.0f) {
      // Unscaled time lets the line run out even when game time is slowed or stopped. In the frame
      // the timer ends, control falls through, so another notice can follow at once.
      m_fShowing -= engine::GetTime().UnscaledDelta();
      if (m_fShowing > 0.0f) return;
      // Looked up by name: a scene loaded meanwhile took the text with it.
      if (engine::SceneObject* rShown = rScenes.FindActiveByName(STORE_NOTICE_NAME)) rShown->SetActive(false);
    }
    const engine::Settings& rStore = engine::GetSettings();
    const char* szText = nullptr;
    // Damage goes first. If a save has failed too, its flag stays unset here, and that line gets
    // its turn after the 6 seconds, provided the store still reports the failure.
    if (rStore.FoundDamage() && !m_bDamageSaid) {
      m_bDamageSaid = true;
      szText = DAMAGE_TEXT;
    } else if (rStore.SaveFailed() && !m_bSaveSaid) {
      m_bSaveSaid = true;
      szText = SAVE_TEXT;
    }
    if (szText == nullptr) return;
    engine::SceneObject* rCanvas = CanvasOf(rScenes.Active());
    if (rCanvas == nullptr) return;  // a scene without interface: said on the next one
    engine::UiText* rText =
        AddOutlinedText(rScenes.Active(), STORE_NOTICE_NAME, rCanvas, Tr(szText), STORE_NOTICE_FONT_SIZE,
                        STORE_NOTICE_BOX, {0.0f, -540.0f}, TEXT_LIGHT, 3.0f);
    // Over everything the scene draws.
    SetSortingLayerTree(rText->GetTransform().Parent()->Object(), engine::SortingLayers::Names().back());
    m_fShowing = STORE_NOTICE_SECONDS;
  }
  std::string TypeName() const override { return "CStoreNotice"; }

 private:
  static engine::SceneObject* CanvasOf(engine::Scene& rScene) {
    for (const auto& rObject : rScene.Objects()) {
      if (rObject->ActiveInHierarchy() && rObject->GetComponent<engine::Canvas>() != nullptr) return rObject.get();
    }
    return nullptr;
  }

  float m_fShowing = 0.0f;
  bool m_bDamageSaid = false;
  bool m_bSaveSaid = false;
};

}  // namespace

void CreateStoreNotice(engine::Scenes& rScenes) {
  // Looks for the component, not the object's name. A second watcher would carry its own flags and
  // repeat the notices.
  for (const auto& rObject : rScenes.Persistent().Objects()) {
    if (rObject->GetComponent<CStoreNotice>() != nullptr) return;
  }
  engine::SceneObject* rObject = rScenes.Persistent().CreateObject("Store Notice");
  rObject->AddComponent<CStoreNotice>();
}

}  // namespace App
