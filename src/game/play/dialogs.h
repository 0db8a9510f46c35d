// The dialogs that interrupt play or the map: pause, volume (two sliders of blips), help and
// exit. Each is an inactive object placed off screen; showing it activates it and slides its
// world x to 0, hiding slides it to x = 10 and then deactivates it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"

namespace engine {
class Scene;
class SceneObject;
class UiImage;
}  // namespace engine

namespace Game {

/// Where the dialogs rest on screen and where they go when hidden (world x).
inline constexpr float DIALOG_SHOWN_X = 0.0f;
inline constexpr float DIALOG_HIDDEN_X = 10.0f;

/// The world x at which rDialog lies wholly beyond the right edge of the screen: DIALOG_HIDDEN_X,
/// or further where the screen is wide enough to show a dialog there (landscape windows).
float HiddenX(const engine::SceneObject& rDialog);

/// Blips per volume slider: a step of 10 % each.
inline constexpr int VOLUME_BLIPS = 10;

class CGrid;
class CMessageHelp;

/// The play scene's dialogs on its message canvas, wired to the grid: pause, volume, and a help
/// dialog for each level that has a hint (the grid's MessageHelp, one entry per level index).
void BuildPlayDialogs(engine::Scene& rScene, engine::SceneObject* rCanvas, CGrid& rGrid);

/// The pause dialog: once it has slid in, the time scale is 0 and play stands still.
class CMessagePaused : public engine::Component {
 public:
  /// "MessagePaused": Resume and Quit, and with rHelp (the level's help) Help between them,
  /// which resumes and shows that help again.
  static CMessagePaused* Build(engine::Scene& rScene, engine::SceneObject* rCanvas, CMessageHelp* rHelp = nullptr);

  /// The level's help, which the help button shows again; null on a level without one.
  CMessageHelp* Help = nullptr;

  /// Activates, slides in, then freezes play.
  void Show();
  /// Lets play run again and slides out.
  void OnButtonResumeClicked();
  /// Lets play run again and leaves the level for the map (nothing is stored).
  void OnButtonQuitClicked();
  /// Resumes, so that the help can slide in (it moves in game time), and shows the help.
  void OnButtonHelpClicked();
  std::string TypeName() const override { return "CMessagePaused"; }

 private:
  engine::Routine CoShow();
  engine::Routine CoHide();
};

/// One blip of a volume slider.
class CBlip : public engine::Component {
 public:
  enum STATE : std::int32_t { INVISIBLE = -1, OFF = 0, ON = 1 };

  engine::UiImage* imageComponent = nullptr;
  engine::Sprite spriteOff;
  engine::Sprite spriteOn;

  /// The state last set.
  STATE State() const { return m_bState; }
  /// Stores the state and shows it: the unlit or the lit picture, or no picture. Any other
  /// value is stored and changes nothing else.
  void SetState(STATE value);
  std::string TypeName() const override { return "CBlip"; }

 private:
  STATE m_bState = OFF;
};

/// Marks the minus button of a slider.
class CButtonMinus : public engine::Component {
 public:
  std::string TypeName() const override { return "CButtonMinus"; }
};

/// Marks the plus button of a slider.
class CButtonPlus : public engine::Component {
 public:
  std::string TypeName() const override { return "CButtonPlus"; }
};

/// A value 0..1 in exact steps of 1/n, shown by n blips left to right, with minus and plus
/// buttons.
class CSlider : public engine::Component {
 public:
  CButtonMinus* ButtonMinus = nullptr;
  CButtonPlus* ButtonPlus = nullptr;
  /// The blips, left to right.
  std::vector<CBlip*> Blips;

  /// The value 0..1, always a whole number of steps k / n.
  float Value() const { return m_fValue; }
  /// Stores the value, at the nearest step (clamped to 0..1), and redraws the blips.
  void SetValue(float fValue);
  /// One step down (clamped at 0), then a redraw.
  void OnButtonMinusClick();
  /// One step up (clamped at 1), then a redraw.
  void OnButtonPlusClick();
  /// Blip i (1..n) is lit when the value has reached i steps.
  void UpdateGraphics();
  /// Spreads the blips evenly about the centre, puts the buttons at both ends and sizes the
  /// slider's rectangle to fit (the scene calls it once when it builds the slider).
  void Layout();
  std::string TypeName() const override { return "CSlider"; }

 private:
  // The value in whole steps, and the value set from them.
  std::int32_t Steps() const;
  void SetSteps(std::int32_t nSteps);
  float m_fValue = 0.0f;
};

/// The volume dialog: two sliders that change the sound and the music at once; the tick keeps
/// the new volumes, the cross puts the sliders back (the sound keeps what was tried).
class CMessageVolume : public engine::Component {
 public:
  /// "MessageVolume": the sound and music sliders ("SoundMinus", "SoundPlus", "MusicMinus",
  /// "MusicPlus"), Tick and Cross.
  static CMessageVolume* Build(engine::Scene& rScene, engine::SceneObject* rCanvas);

  // Wired by the dialog's builder; the play scene's check requires both.
  CSlider* sliderSound = nullptr;
  CSlider* sliderMusic = nullptr;

  /// Sets the sliders to the stored volumes, activates and slides in.
  void Show();
  /// Stores both volumes, saves once, slides out.
  void OnButtonTickClicked();
  /// Puts the sliders back to the stored volumes and slides out.
  void OnButtonCrossClicked();
  /// The sound effects take the sound slider's value; a pop is played at it.
  void OnSoundVolumeChanged();
  /// The music takes the music slider's value; a pop is played.
  void OnMusicVolumeChanged();
  std::string TypeName() const override { return "CMessageVolume"; }

 private:
  void ResetSliders();
  engine::Routine CoShow();
  engine::Routine CoHide();
};

/// The help dialog of a level: slides in and stays until its button (or the back key) closes
/// it, so that the player reads it at their own pace.
class CMessageHelp : public engine::Component {
 public:
  /// "MessageHelp": a titled hint with a Hide button and the picture szPicture (a sprite, none
  /// when null) on both sides of it, with the mark szMark over each where the kind has one; a
  /// tap on the panel leaves it up: only Hide or the back key closes it.
  static CMessageHelp* Build(engine::Scene& rScene, engine::SceneObject* rCanvas, const std::string& szTitle,
                             const std::string& szText, const char* szPicture = nullptr, const char* szMark = nullptr);

  /// Activates and slides in; shown again at any time, also while it slides out.
  void Show();
  /// Slides out and deactivates.
  void Hide();
  std::string TypeName() const override { return "CMessageHelp"; }

 private:
  engine::Routine CoHide();
};

/// A help panel that goes away two seconds after the player lets go of a press on it.
class CScrollHelp : public engine::Component {
 public:
  /// Stops the panel's routines and starts CoHide.
  void OnPointerUp(const engine::PointerEvent& sEvent) override;
  /// Places the panel at local (-10, 0), keeping its z.
  engine::Routine CoShow();
  /// Waits 2 s, then destroys the panel's object.
  engine::Routine CoHide();
  std::string TypeName() const override { return "CScrollHelp"; }
};

}  // namespace Game

/// The exit dialog of the map: quit the application, or stay.
class CMessageExit : public engine::Component {
 public:
  /// "MessageExit": Yes quits, No stays.
  static CMessageExit* Build(engine::Scene& rScene, engine::SceneObject* rCanvas);

  /// Activates and slides in.
  void Show();
  /// Quits the application; where it cannot quit (a web page), loads the title.
  void OnButtonYesClicked();
  /// Slides out and deactivates.
  void OnButtonNoClicked();
  std::string TypeName() const override { return "CMessageExit"; }

 private:
  engine::Routine CoShow();
  engine::Routine CoHide();
};
