// A developer tool: screenshots on F12, numbered through the run.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/component.h"
#include "engine/services/device.h"

/// Placed in every scene when pictures are wanted (the --pictures option). When created it
/// sets the screen to 180 x 120 pixels, windowed; each press of F12 saves the screen as
/// "Screen<n> <width>x<height>.png".
class CPicture : public engine::Component {
 public:
  /// The number of the next picture; the first of a run is 1.
  static inline int nNumber = 1;

  /// The file name of picture nPicture of a screen of sSize.
  static std::string FileName(int nPicture, engine::PixelSize sSize);
  /// The folder pictures are written to (the working folder unless set).
  static void SetFolder(std::filesystem::path sFolder) { m_sFolder = std::move(sFolder); }

  /// Sets the screen size.
  void Awake() override;
  /// Takes a picture when F12 goes down.
  void Update() override;
  std::string TypeName() const override { return "CPicture"; }

 private:
  static inline std::filesystem::path m_sFolder;
};
