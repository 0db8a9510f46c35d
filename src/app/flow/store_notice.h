// The line that tells the player, once a run, that progress was damaged or cannot be saved.
#pragma once

#include "engine/core/math.h"

namespace engine {
class Scenes;
}

namespace App {

/// Names the notice's text object; scripts and tests look for it.
inline constexpr const char* STORE_NOTICE_NAME = "StoreNotice";
/// The size of its lettering and the box it is drawn in, in canvas units.
inline constexpr float STORE_NOTICE_FONT_SIZE = 26.0f;
inline constexpr engine::Vec2 STORE_NOTICE_BOX{780.0f, 80.0f};
/// Seconds the notice stays on screen.
inline constexpr float STORE_NOTICE_SECONDS = 6.0f;

/// Makes the persistent object that watches the settings store: when the store was found
/// damaged, or a save failed, a line says so over the current scene for a few seconds; each
/// of the two is said once a run. Once per run; later calls do nothing.
void CreateStoreNotice(engine::Scenes& rScenes);

}  // namespace App
