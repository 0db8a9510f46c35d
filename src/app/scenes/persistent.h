// The objects that live for the whole run: music, sound effects, advertising, and the
// screenshot tool when it is wanted.
#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace App {

/// Makes the music and sound managers and the advertising controller in rScene (each moves
/// itself to the persistent scene); those that exist already are left alone, so a run has one
/// of each. False, with one line in szError, when the music cannot be loaded.
bool CreatePersistentObjects(engine::Scene& rScene, std::string& szError);

/// Whether runs make the screenshot tool (the --pictures option).
void SetPicturesWanted(bool bWanted);
bool PicturesWanted();
/// Makes the screenshot tool's persistent object, once per run, when pictures are wanted.
void CreatePictureTool(engine::Scene& rScene);

}  // namespace App
