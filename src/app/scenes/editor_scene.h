// The level editor "Editor": the play field's grid at its real size, a palette of every kind of
// bubble and the section's colours, and the level's shots, star total and goal; it plays, proves
// and shares what is drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/flow/scene_names.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "levels/level_draft.h"
#include "levels/level_file.h"

namespace engine {
class Camera;
class Canvas;
class Scene;
class SceneObject;
class Scenes;
class SpriteRenderer;
class UiButton;
class UiImage;
class UiText;
}  // namespace engine

namespace App {

/// What the editor keeps between loads of its scene (while the level is played, say): the
/// draft with its undo steps, the cursor, the palette and the rows scrolled past.
struct SEditorSession {
  /// Rows of a new level.
  static constexpr std::int32_t NEW_ROWS = 10;
  /// The palette's kind that empties cells instead of painting them.
  static constexpr std::int32_t ERASER = Game::CBubbleKinds::TOTAL;

  Game::CLevelDraft sDraft{NEW_ROWS};
  std::int32_t nColumn = 5;
  std::int32_t nRow = 0;
  /// A kind's number (CBubbleKinds::TYPE), or ERASER.
  std::int32_t nKind = Game::CBubbleKinds::COLOURED;
  /// The layout digit of the coloured kinds, 0..8.
  std::int32_t nDigit = 0;
  /// The first row shown: always even, so a row keeps its half-cell shift on screen.
  std::int32_t nScroll = 0;
};

/// The editor scene's registration and the state it keeps between loads.
class CEditorScene {
 public:
  static constexpr const char* SCENE_NAME = SCENE_EDITOR;

  /// The next load of the editor starts from sFile (a level of the player's, a pasted code):
  /// a fresh draft of it, its undo steps empty.
  static void OpenDraft(const Game::SLevelFile& sFile);
  /// The session the editor works on (made on first use).
  static SEditorSession& Session();
  /// Forgets the session: the next load starts a new level.
  static void ResetSession();

  /// Builds the scene.
  static void Build(engine::Scene& rScene);
  /// Registers it under SCENE_NAME.
  static void Register(engine::Scenes& rScenes);

  /// A text the scene shows only in some states, with the box it is shown in.
  struct STextBox {
    const char* szText;
    float fFontSize;
    engine::Vec2 sSize;
  };
  /// Every such text (English, as the catalogs know it).
  static const std::vector<STextBox>& StateTexts();

  CEditorScene() = delete;
};

/// The editor's controller: input (pointer on the field, keys, pad, buttons), the drawing of
/// the cells, the labels and the panels of "Prove" and "Share".
class CEditor : public engine::Component {
 public:
  CEditor();
  ~CEditor() override;

  // What the scene builder wires.
  engine::Camera* Camera = nullptr;
  engine::Canvas* Canvas = nullptr;
  engine::SceneObject* TopBar = nullptr;
  engine::SceneObject* BottomBar = nullptr;
  engine::SceneObject* Field = nullptr;
  engine::UiImage* FieldTouch = nullptr;
  engine::SpriteRenderer* Cursor = nullptr;
  engine::UiText* Note = nullptr;
  engine::UiText* RowsLabel = nullptr;
  engine::UiText* ShotsLabel = nullptr;
  engine::UiText* StarsLabel = nullptr;
  engine::UiText* GoalLabel = nullptr;
  engine::UiImage* MirrorButton = nullptr;
  std::vector<engine::UiImage*> KindButtons;    // one per kind, then the eraser
  std::vector<engine::UiImage*> ColourButtons;  // one per layout digit
  std::vector<engine::UiImage*> KindMasks;      // over a coloured kind's button: its mask (or null)
  engine::UiImage* KindRing = nullptr;          // around the kind in hand
  engine::UiImage* ColourRing = nullptr;        // around the colour in hand (hidden without one)
  engine::SceneObject* ProofPanel = nullptr;
  engine::UiImage* ProofFill = nullptr;
  std::vector<engine::UiText*> ProofLines;
  engine::SceneObject* ProofButtons = nullptr;
  engine::UiText* UseStarsLabel = nullptr;
  engine::SceneObject* SharePanel = nullptr;
  engine::UiText* ShareText = nullptr;
  engine::SceneObject* CopiedNote = nullptr;
  /// Candidates the search tries in a frame: a few milliseconds of a frame's time.
  std::int64_t ProofSlice = 2000;

  /// The section whose colours and backdrop the level is drawn with: the current level's, as
  /// play shows it.
  std::int32_t Section() const;
  /// The world centre of cell (nColumn, nRow) as drawn now.
  engine::Vec2 CellCentre(std::int32_t nColumn, std::int32_t nRow) const;
  /// The cell of the level under a world point, if any (on the field, in a row the level has).
  std::optional<std::pair<std::int32_t, std::int32_t>> CellAt(engine::Vec2 sWorld) const;
  /// Where a finger would press (screen pixels) each button on show, by its object's name, and
  /// each cell of the first two rows shown ("Cell C R"): for tests that draw by touch.
  std::vector<std::pair<std::string, engine::Vec2>> TouchPoints() const;
  /// Rows the field shows at once on this screen.
  std::int32_t RowsShown() const;

  /// What the palette does to a cell: paint the chosen bubble, or erase with the eraser.
  void ApplyAt(std::int32_t nColumn, std::int32_t nRow);
  void MoveCursor(std::int32_t nColumns, std::int32_t nRows);
  /// Scrolls the field by whole pairs of rows (negative: up), the cursor kept on screen.
  void Scroll(std::int32_t nRows);
  void NextKind(std::int32_t nStep);
  void NextColour(std::int32_t nStep);
  void SelectKind(std::int32_t nKind);
  void SelectColour(std::int32_t nDigit);
  void Undo();
  void Redo();
  void ToggleMirror();
  void AddRow();
  void RemoveRow();
  void StepShots(std::int32_t nStep);
  void StepStars(std::int32_t nStep);
  void ToggleGoal();
  /// Plays the level as drawn in the play scene, as a shared level that comes back here.
  void Play();
  /// Starts the search for a winning line, a slice a frame.
  void Prove();
  /// Plays the level and fires the proof's line by itself.
  void ShowMe();
  /// Takes the proof's suggested star total.
  void UseSuggestedStars();
  void CloseProof();
  /// Shows the level's code and link (and puts it on the clipboard where there is one).
  void Share();
  void CloseShare();
  /// Keeps the level among the player's own levels (the map lists them); the share panel says
  /// whether it was kept. The name it was kept under, or nullopt.
  std::optional<std::string> Save();
  /// Opens the code on the clipboard in place of the draft; a bad code changes nothing.
  void Paste();
  /// Opens szCode in place of the draft; false (with the note saying so) when it is no level.
  bool OpenCode(const std::string& szCode);
  /// Back to the map.
  void Leave();

  /// The text shown under the field: a refusal, else why the level cannot be played yet.
  const std::string& NoteText() const;
  /// The text Share shows (the code and how to open it), empty before.
  std::string ShareLine() const;
  /// Whether a proof is being searched, and the last one found.
  bool Proving() const;
  struct SProofView {
    bool bWon = false;
    std::int32_t nShotsUsed = 0;
    std::int32_t nStars = 0;
    std::int32_t nSuggestedStars = 0;
    std::string szScript;
  };
  std::optional<SProofView> Proof() const;

  // The field's pointer (from its element).
  void FieldDown(engine::Vec2 sScreen);
  void FieldDrag(engine::Vec2 sScreen);
  void FieldUp();

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  std::string TypeName() const override { return "CEditor"; }

 private:
  struct SData;
  void Refuse(const std::string& szEnglishReason);
  void Changed();
  void Layout();
  void DrawCells();
  void DrawLabels();
  void KeepCursorShown();
  void ClampScroll();
  void StepProof();
  std::unique_ptr<SData> m_rData;
};

}  // namespace App
