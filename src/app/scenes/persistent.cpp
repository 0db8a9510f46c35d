/*
 * Creates the objects that outlive a single scene, looking first for an existing one so that
 * repeated calls add no second copy. The picture tool also depends on a flag shared by the whole
 * file, which must be set before CreatePictureTool is called.
 */
#include "app/scenes/persistent.h"

#include <algorithm>

#include "app/adverts/adverts.h"
#include "app/audio/audio_managers.h"
#include "app/audio/music_manager.h"
#include "app/audio/sound_manager.h"
#include "app/flow/picture.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"

namespace App {

namespace {
bool m_bPicturesWanted = false;
}

bool CreatePersistentObjects(engine::Scene& rScene, std::string& szError) {
  // Audio comes first, and its failure returns before the advertising object is made.
  if (CMusicManager::Instance() == nullptr && CSoundManager::Instance() == nullptr) {
    const SAudioManagers sManagers = CreateAudioManagers(rScene, szError);
    if (sManagers.rMusic == nullptr) return false;
  }
  if (CAdverts::Instance() == nullptr) rScene.CreateObject("Adverts")->AddComponent<CAdverts>();
  return true;
}

void SetPicturesWanted(bool bWanted) { m_bPicturesWanted = bWanted; }

bool PicturesWanted() { return m_bPicturesWanted; }

void CreatePictureTool(engine::Scene& rScene) {
  if (!m_bPicturesWanted) return;
  engine::Scenes& rScenes = engine::GetScenes();
  // Looks for the component, not the object's name, among the persistent objects.
  if (rScenes.Persistent().Objects().end() !=
      std::find_if(rScenes.Persistent().Objects().begin(), rScenes.Persistent().Objects().end(),
                   [](const auto& rObject) { return rObject->template GetComponent<CPicture>() != nullptr; })) {
    return;
  }
  engine::SceneObject* rObject = rScene.CreateObject("Picture");
  rObject->AddComponent<CPicture>();
  // Without this the search above would not find the tool on the next call.
  rScenes.MarkPersistent(rObject);
}

}  // namespace App
