/*
 * Runs the level editor: Build lays out the camera, bars, field and panels and ties them to one
 * CEditor, which edits a draft held in static storage, so that the draft outlives the scene.
 * Pointer events from CEditorField, button callbacks and the keys read in Update all change that
 * session; LateUpdate then redraws the cells and labels from it each frame. A proof is searched in
 * slices from Update, and its result is kept beside the session. Play and ShowMe hand a level to
 * the play scene as a shared level, and Build ends that again on the way back.
 */
#include "app/scenes/editor_scene.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <string_view>
#include <utility>

#include "app/flow/scene_names.h"
#include "app/scenes/game_scene.h"
#include "app/scenes/shell_ui.h"
#include "app/script/report.h"
#include "app/script/script.h"
#include "base/texts.h"
#include "engine/backend/web_host.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/ui.h"
#include "engine/services/device.h"
#include "game/grid/const.h"
#include "game/grid/grid.h"
#include "game/play/grid_play.h"
#include "game/play/messages.h"
#include "game/rules/line_search.h"
#include "game/view/canvas_fit.h"
#include "game/view/game_camera.h"
#include "levels/level_code.h"
#include "levels/levels.h"
#include "levels/my_levels.h"
#include "map/section.h"

namespace App {

namespace {

using Game::CBubbleKinds;
using Game::CLevelDraft;

// The interface, in canvas units (800 across): a bar along the top with the level's settings,
// one along the bottom with the palette and the level's actions, the field between them.
constexpr engine::Vec2 kReference{800.0f, 1280.0f};
// The bars' heights are used in two ways: Layout sizes the bars with them and takes them off the
// view to get the field, and Build measures the places of the buttons from them.
constexpr float kTopBar = 190.0f;
constexpr float kBottomBar = 440.0f;
constexpr engine::Color kBarColour{0.17f, 0.11f, 0.24f, 0.88f};
// The tint of the ring that marks an empty cell, faint enough to tell it from a bubble.
constexpr engine::Color kEmptyCell{1.0f, 1.0f, 1.0f, 0.28f};
// Space between the top bar and the top of the first row shown, in world units.
constexpr float kFieldGap = 0.08f;
// The star total's stepper moves by this much.
constexpr std::int32_t kStarStep = 50;
// Candidates a whole proof may try.
constexpr std::int64_t kProofBudget = 400'000;
// Characters of a code per line of the share panel.
constexpr std::size_t kShareLineLength = 34;

// Many of these sizes serve both Build, which places the texts, and StateTexts, which lists the
// texts with their boxes. A size changed here reaches both; a number written into one of them
// would not.
constexpr float kButtonFont = 24.0f;
// A wide button's picture is 300 units across: its words keep clear of its round ends.
constexpr engine::Vec2 ButtonBox(float fScale) { return {300.0f * fScale - 9.0f, 44.0f}; }
// At 0.55 a wide button's picture is 165 units across and ButtonBox leaves 156 for the words; at
// 0.6 it leaves 171 and at 0.7 it leaves 201.
constexpr float kTopScale = 0.55f;
constexpr float kActionScale = 0.6f;
constexpr float kPanelScale = 0.7f;
constexpr float kGoalFont = 20.0f;
constexpr float kLabelFont = 22.0f;
constexpr engine::Vec2 kLabelBox{176.0f, 40.0f};
constexpr float kNoteFont = 24.0f;
constexpr engine::Vec2 kNoteBox{640.0f, 36.0f};
constexpr float kHelpFont = 19.0f;
constexpr engine::Vec2 kHelpBox{780.0f, 26.0f};
constexpr float kPanelFont = 30.0f;
constexpr engine::Vec2 kPanelBox{560.0f, 44.0f};
constexpr float kShareFont = 22.0f;
constexpr engine::Vec2 kShareBox{580.0f, 250.0f};

// The refusals and faults the editor can meet, in the player's words. A reason the table does
// not know is shown as the reader gave it.
struct SReason {
  std::string_view szStart;  // how the reader's English reason begins
  const char* szText;        // what the player reads
};
// The first entry whose start matches wins, so a longer start would have to stand before a shorter
// one that begins it. The texts are stored in English, and Reason puts them through Tr when they
// are shown.
constexpr SReason kReasons[] = {
    {"the layout holds no coloured bubble", TrNoop("Paint a coloured bubble to shoot at.")},
    {"a level has at most", TrNoop("A level has at most %d rows.")},
    {"a level has at least one row", TrNoop("A level has at least one row.")},
};
constexpr const char* kBadCode = TrNoop("That is not a level code.");
constexpr const char* kCopied = TrNoop("The link is on the clipboard.");
constexpr const char* kSaved = TrNoop("Kept in your levels.");
constexpr const char* kNotSaved = TrNoop("Your level could not be kept.");
constexpr const char* kProving = TrNoop("Looking for a win...");
constexpr const char* kWonIn = TrNoop("Shots to win: %d");
constexpr const char* kNoWin = TrNoop("No win found");
constexpr const char* kStarsReached = TrNoop("Stars reached: %d");
constexpr const char* kSuggested = TrNoop("Fair star total: %d");
constexpr const char* kUse = TrNoop("Use %d");
constexpr const char* kRowsLabel = TrNoop("Rows: %d");
constexpr const char* kShotsLabel = TrNoop("Shots: %d");
constexpr const char* kStarsLabel = TrNoop("Stars: %d");
constexpr const char* kGoals[] = {TrNoop("Pop them all!"), TrNoop("Pop in time!")};
constexpr const char* kHelp[] = {
    TrNoop("Arrows: move, Enter: paint, Delete: erase"),
    TrNoop("Tab: kind, Page Up/Down: colour"),
    TrNoop("Ctrl+Z: undo, Ctrl+Y: redo, Ctrl+V: paste"),
};

// Looks the reason up by how it begins, since the rest of it may vary. Only a text with a %d in it
// gets the row limit filled in.
std::string Reason(const std::string& szEnglish) {
  for (const SReason& s : kReasons) {
    if (std::string_view(szEnglish).starts_with(s.szStart)) {
      return std::string(s.szText).find("%d") != std::string::npos ? Tr(s.szText, Game::CLevelFormat::TOTAL_ROWS)
                                                                   : Tr(s.szText);
    }
  }
  // An empty reason matches no entry and comes back empty, which leaves the note blank while the
  // draft has no fault.
  return szEnglish;
}

// A static inside the function, so it is made at first use and lives until the program ends,
// across all scene changes.
std::optional<SEditorSession>& SessionSlot() {
  static std::optional<SEditorSession> sSession;
  return sSession;
}
// Filled by OpenDraft and emptied by the next Build, so a draft is handed over once.
std::optional<Game::SLevelFile>& PendingDraft() {
  static std::optional<Game::SLevelFile> sPending;
  return sPending;
}
// The proof last found, kept with the session so that "Show me" still works after a play.
struct SKeptProof {
  // The level the line was found for, which need not be the draft any more. The script in the view
  // wins this level, so the two are stored and dropped together.
  Game::SLevelFile sLevel;
  CEditor::SProofView sView;
};
std::optional<SKeptProof>& KeptProof() {
  static std::optional<SKeptProof> sProof;
  return sProof;
}

engine::Sprite Art(const char* szName) { return engine::Sprite::Load(std::string("Sprites/sprites/") + szName); }

// Indexed by colour number, not by the digit in a level: the section's colour map turns a digit
// into that number first. The order of the names therefore has to follow the colour numbers.
const std::array<const char*, 9> kColourArt = {"bubble_red",   "bubble_magenta",   "bubble_orange",
                                               "bubble_brown", "bubble_turquoise", "bubble_yellow",
                                               "bubble_cyan",  "bubble_green",     "bubble_pink"};

/// Plays a proof's line in the play scene: made persistent before the play scene loads, it
/// runs the line as a script from the frames of the game and goes once the game is left.
class CShowMe : public engine::Component {
 public:
  // Parses at once, while the editor is still there, but runs nothing yet. A script that does not
  // parse is logged as a warning and the object goes on living.
  explicit CShowMe(const std::string& szScript) {
    std::string szError;
    if (!CScript::Parse(szScript, m_sScript, szError)) engine::Log(engine::LogLevel::Warning, "show me: " + szError);
    // Report lines belong to scripted runs, not to a player watching.
    std::erase_if(m_sScript.Commands, [](const SCommand& s) { return s.kind == SCommand::REPORT; });
  }
  // Goes through three stages. Before the game is up there is no runner and it waits; in the game
  // it makes the runner and steps it once a frame until the line is finished; when the game is
  // left, the runner's existence tells that the show is over.
  void LateUpdate() override {
    engine::Engine& rEngine = engine::Engine::Current();
    // A change of scene under way counts as outside the game, so a reload of the play scene ends
    // the show too.
    const bool bInGame = rEngine.scenes.Active().Name() == CGameScene::SCENE_NAME && !rEngine.scenes.Busy();
    if (!bInGame) {
      // A persistent object is not cleared away with a scene, so it has to remove itself.
      if (m_rRunner) Object().Destroy();
      return;
    }
    if (!m_rRunner) m_rRunner = std::make_unique<CScriptRunner>(rEngine, m_sScript, m_sReport);
    if (!m_rRunner->Finished()) m_rRunner->Step();
  }
  std::string TypeName() const override { return "CShowMe"; }

 private:
  // Declared with the report before the runner, so both are destroyed after it: the runner is
  // built from them and must not be left holding either one dead.
  CScript m_sScript;
  CReport m_sReport;
  std::unique_ptr<CScriptRunner> m_rRunner;
};

/// The field's touch surface: hands the pointer to the editor.
class CEditorField : public engine::Component {
 public:
  // Holds a plain pointer and does not own the editor; both are objects of the same scene.
  explicit CEditorField(CEditor* rEditor) : m_rEditor(rEditor) {}
  // Points are passed on in screen coordinates; FieldDrag turns them into world places with the
  // camera.
  void OnPointerDown(const engine::PointerEvent& e) override { m_rEditor->FieldDown(e.screen); }
  void OnPointerDrag(const engine::PointerEvent& e) override { m_rEditor->FieldDrag(e.screen); }
  void OnPointerUp(const engine::PointerEvent&) override { m_rEditor->FieldUp(); }
  std::string TypeName() const override { return "CEditorField"; }

 private:
  CEditor* m_rEditor;
};

// szLabel is shown as given, so callers translate it. rLabel, when not null, receives the text
// object, for buttons whose words change later, such as the goal.
engine::UiButton* WideButton(engine::Scene& rScene, const std::string& szName, engine::SceneObject* rParent,
                             engine::Vec2 sAt, const char* szSprite, float fScale, const std::string& szLabel,
                             std::function<void()> fnClick, engine::UiText** rLabel = nullptr) {
  engine::UiButton* rButton = AddButton(rScene, szName, rParent, szSprite, sAt, std::move(fnClick));
  engine::UiImage* rImage = rButton->Object().GetComponent<engine::UiImage>();
  // Scales the picture's own size: a picture 300 wide at 0.55 becomes 165.
  rImage->SetSize(rImage->Size() * fScale);
  engine::UiText* rText =
      AddText(rScene, "Label", &rButton->Object(), szLabel, kButtonFont, ButtonBox(fScale), {0.0f, 3.0f}, TEXT_LIGHT);
  if (rLabel != nullptr) *rLabel = rText;
  return rButton;
}

// Gives the button a square of fSize whatever the picture's own size is, unlike WideButton, which
// scales.
engine::UiButton* IconButton(engine::Scene& rScene, const std::string& szName, engine::SceneObject* rParent,
                             engine::Vec2 sAt, const char* szSprite, float fSize, std::function<void()> fnClick) {
  engine::UiButton* rButton = AddButton(rScene, szName, rParent, szSprite, sAt, std::move(fnClick));
  rButton->Object().GetComponent<engine::UiImage>()->SetSize({fSize, fSize});
  return rButton;
}

// Made without a place or size: Layout sets both, as they depend on the canvas, whose height
// follows the screen.
engine::UiImage* Bar(engine::Scene& rScene, const std::string& szName, engine::SceneObject* rCanvas) {
  engine::SceneObject* rObject = AddUiObject(rScene, szName, rCanvas, {0.0f, 0.0f});
  auto* rBack = rObject->AddComponent<engine::UiImage>();
  rBack->SetColor(kBarColour);
  rBack->SetRaycastTarget(true);  // a press on a bar never paints the field under it
  return rBack;
}

}  // namespace

// --- The session ------------------------------------------------------------------------

SEditorSession& CEditorScene::Session() {
  // Makes a fresh session when there is none, so callers need no check. A reference taken from
  // here goes stale once ResetSession has run.
  std::optional<SEditorSession>& rSlot = SessionSlot();
  if (!rSlot) rSlot.emplace();
  return *rSlot;
}

// Clears all three stores together, so that neither a waiting draft nor an old proof turns up in
// the next session.
void CEditorScene::ResetSession() {
  SessionSlot().reset();
  PendingDraft().reset();
  KeptProof().reset();
}

// Only stores a copy: it neither loads the editor nor touches the session, which Build replaces
// when it finds this draft.
void CEditorScene::OpenDraft(const Game::SLevelFile& sFile) { PendingDraft() = sFile; }

void CEditorScene::Register(engine::Scenes& rScenes) {
  rScenes.Register(SCENE_NAME, Build);
  // The map's pencil on one of the player's levels opens it here.
  Map::CSection::OpenDraft = &CEditorScene::OpenDraft;
}

// Lists texts that appear only in certain states, each with the font size and box it gets on
// screen, so that their fit can be measured without bringing the states about. The list is made
// once, at the first call.
const std::vector<CEditorScene::STextBox>& CEditorScene::StateTexts() {
  static const std::vector<STextBox> rTexts = [] {
    std::vector<STextBox> r;
    for (const SReason& s : kReasons) r.push_back({s.szText, kNoteFont, kNoteBox});
    r.push_back({kBadCode, kNoteFont, kNoteBox});
    for (const char* sz : kGoals) r.push_back({sz, kGoalFont, ButtonBox(kTopScale)});
    for (const char* sz : {kProving, kWonIn, kNoWin, kStarsReached, kSuggested})
      r.push_back({sz, kPanelFont, kPanelBox});
    for (const char* sz : {kCopied, kSaved, kNotSaved}) r.push_back({sz, kPanelFont, kPanelBox});
    r.push_back({kUse, kButtonFont, ButtonBox(kPanelScale)});
    for (const char* sz : {kRowsLabel, kShotsLabel, kStarsLabel}) r.push_back({sz, kLabelFont, kLabelBox});
    return r;
  }();
  return rTexts;
}

// --- The controller ----------------------------------------------------------------------

struct CEditor::SData {
  struct SCellView {
    engine::SceneObject* rObject = nullptr;
    engine::SpriteRenderer* rBubble = nullptr;
    engine::SpriteRenderer* rMask = nullptr;
  };
  // A pool of views, not the draft's cells: view n shows column n % COLUMNS of row nScroll + n /
  // COLUMNS. It grows when more rows fit and does not shrink; views left over are switched off.
  std::vector<SCellView> rCells;
  // Indexed by colour number like kColourArt, while the two arrays below are indexed by kind.
  // Kinds without a picture or a mask keep an empty sprite there, which DrawCells tests for masks.
  std::array<engine::Sprite, 9> sColours;
  std::array<engine::Sprite, CBubbleKinds::TOTAL> sKinds;
  std::array<engine::Sprite, CBubbleKinds::TOTAL> sMasks;
  engine::Sprite sEmpty;
  // World y of the top of the field and of its bottom, and world units per canvas unit.
  float fFieldTop = 0.0f;
  float fFieldBottom = 0.0f;
  float fUnit = 0.01f;
  // The English reason of the last refusal, until the next change.
  std::string szRefusal;
  // The note as last drawn, already put in the player's words; NoteText hands it out.
  std::string szNote;
  // The whole share line without breaks. The panel shows it cut into lines, so that text is no use
  // for copying.
  std::string szShare;
  // The cell the pointer last painted, so a drag paints each cell once.
  std::optional<std::pair<std::int32_t, std::int32_t>> sStroke;
  // Set exactly while a search is running; Proving reads nothing else.
  std::unique_ptr<Game::Rules::CLineSearch> rSearch;
  // A copy taken when the search starts, because the draft can still be edited while it runs. The
  // finished proof is stored with this level, not with the draft of that moment.
  Game::SLevelFile sProving;
};

CEditor::CEditor() : m_rData(std::make_unique<SData>()) {
  for (std::size_t n = 0; n < kColourArt.size(); ++n) m_rData->sColours[n] = Art(kColourArt[n]);
  for (const CBubbleKinds::SKind& sKind : CBubbleKinds::KINDS) {
    // The arrays are filled by the kind's number, not by its place in the table, so a cell's type
    // can be used as an index directly.
    const auto n = static_cast<std::size_t>(sKind.type);
    if (sKind.szArt != nullptr) m_rData->sKinds[n] = Art(sKind.szArt);
    if (sKind.szMask != nullptr) m_rData->sMasks[n] = Art(sKind.szMask);
  }
  m_rData->sEmpty = Art("particle_ring");
}

// Defined here, where SData is complete, since the unique_ptr has to be able to delete it.
CEditor::~CEditor() = default;

// Sections are ten levels long: level index 23 lies in section 2. The section sets both the
// background and the colours that the digits stand for.
std::int32_t CEditor::Section() const { return Game::CLevels::CurrentLevel() / 10; }

// Counts the whole rows that fit between the bars: room for 7.9 rows gives 7. The floor of two
// keeps one full pair for the scrolling, which moves in pairs. It reads what Layout worked out, so
// Layout has to run first.
std::int32_t CEditor::RowsShown() const {
  const float fRows = (m_rData->fFieldTop - m_rData->fFieldBottom - kFieldGap) / Game::CConst::BUBBLE_SPACE;
  return std::max(2, static_cast<std::int32_t>(fRows));
}

// Adds the cell's offset to the place of the field object, which DrawCells moves when the view
// scrolls. The result therefore follows the scroll position last drawn.
engine::Vec2 CEditor::CellCentre(std::int32_t nColumn, std::int32_t nRow) const {
  const engine::Vec2 sArea = Game::CGridRules::GridToArea({nColumn, nRow});
  const engine::Vec3 sField = Field->GetTransform().Position();
  return {sField.x + sArea.x, sField.y + sArea.y};
}

// The reverse of CellCentre for a point in the world, with no result for a point that hits no cell
// of the draft.
std::optional<std::pair<std::int32_t, std::int32_t>> CEditor::CellAt(engine::Vec2 sWorld) const {
  // Rows can lie behind the bars; without this test a point there would find a cell the player
  // cannot see.
  if (sWorld.y > m_rData->fFieldTop || sWorld.y < m_rData->fFieldBottom) return std::nullopt;
  const engine::Vec3 sField = Field->GetTransform().Position();
  const Game::CGridRules::POS sPos = Game::CGridRules::AreaToGrid(sWorld.x - sField.x, sWorld.y - sField.y);
  const SEditorSession& rSession = CEditorScene::Session();
  if (sPos.nRow < 0 || sPos.nRow >= rSession.sDraft.Rows() || sPos.nColumn < 0 || sPos.nColumn >= CLevelDraft::COLUMNS)
    return std::nullopt;
  // Odd rows are shifted and have one cell fewer, so their last column does not exist.
  if (sPos.nRow % 2 == 1 && sPos.nColumn == CLevelDraft::COLUMNS - 1) return std::nullopt;
  return std::make_pair(sPos.nColumn, sPos.nRow);
}

// Gives the screen points of all active buttons and of the cells in the first two shown rows, each
// with a name, for whoever has to press them.
std::vector<std::pair<std::string, engine::Vec2>> CEditor::TouchPoints() const {
  std::vector<std::pair<std::string, engine::Vec2>> rPoints;
  for (const auto& rObject : Object().GetScene().Objects()) {
    if (!rObject->ActiveInHierarchy() || rObject->GetComponent<engine::UiButton>() == nullptr) continue;
    if (const auto* rElement = rObject->GetComponent<engine::UiElement>())
      rPoints.emplace_back(rObject->Name(), rElement->ScreenCentre());
  }
  const SEditorSession& rSession = CEditorScene::Session();
  // The scroll position is kept even, so these two are one full row and one short row; the second
  // drops out when the draft has no more rows.
  for (std::int32_t nRow = rSession.nScroll; nRow < rSession.nScroll + 2 && nRow < rSession.sDraft.Rows(); ++nRow) {
    for (std::int32_t nColumn = 0; nColumn < CLevelDraft::COLUMNS - (nRow % 2); ++nColumn) {
      rPoints.emplace_back("Cell " + std::to_string(nColumn) + " " + std::to_string(nRow),
                           Camera->WorldToScreen(CellCentre(nColumn, nRow)));
    }
  }
  return rPoints;
}

// Kept as the English reason and put in the player's words at each redraw. It stands until Changed
// clears it, and a later refusal replaces it.
void CEditor::Refuse(const std::string& szEnglishReason) { m_rData->szRefusal = szEnglishReason; }

// To be called after each edit of the level itself. A search still running is left alone, since it
// works on its own copy; a finished proof only has its panel closed.
void CEditor::Changed() {
  m_rData->szRefusal.clear();
  // What was proved is another level now.
  if (!Proving()) CloseProof();
}

// The cursor moves to the cell first, and stays there when the edit is refused, so the keys go on
// from where the pointer last painted.
void CEditor::ApplyAt(std::int32_t nColumn, std::int32_t nRow) {
  SEditorSession& rSession = CEditorScene::Session();
  rSession.nColumn = nColumn;
  rSession.nRow = nRow;
  // The draft's editing calls return an empty string when they succeed and the reason when they do
  // not. The eraser is tested first because it is no bubble kind and must not reach the cast.
  const std::string szWhy =
      rSession.nKind == SEditorSession::ERASER
          ? rSession.sDraft.Erase(nColumn, nRow)
          : rSession.sDraft.Paint(nColumn, nRow, static_cast<CLevelDraft::TYPE>(rSession.nKind), rSession.nDigit);
  if (szWhy.empty()) {
    Changed();
  } else {
    Refuse(szWhy);
  }
}

// The row is settled before the column, because its parity sets the column's limit: from the last
// column of row 0, a step down to row 1 moves the cursor one column back. A call with 0, 0 is used
// to pull the cursor back into a changed draft.
void CEditor::MoveCursor(std::int32_t nColumns, std::int32_t nRows) {
  SEditorSession& rSession = CEditorScene::Session();
  const std::int32_t nRowCount = rSession.sDraft.Rows();
  rSession.nRow = std::clamp(rSession.nRow + nRows, 0, nRowCount - 1);
  const std::int32_t nLast = CLevelDraft::COLUMNS - 1 - (rSession.nRow % 2);
  rSession.nColumn = std::clamp(rSession.nColumn + nColumns, 0, nLast);
  KeepCursorShown();
}

// Scrolls by whole pairs, just far enough. With 8 rows shown from row 0, a cursor on row 8 gives
// (8 - 8 + 2) & ~1 = 2, so rows 2 to 9 are shown; row 9 gives 2 as well. The first shown row stays
// even, so the pattern of full and short rows does not jump.
void CEditor::KeepCursorShown() {
  SEditorSession& rSession = CEditorScene::Session();
  const std::int32_t nShown = RowsShown() & ~1;  // whole pairs of rows
  rSession.nRow = std::clamp(rSession.nRow, 0, rSession.sDraft.Rows() - 1);
  if (rSession.nRow < rSession.nScroll) rSession.nScroll = rSession.nRow & ~1;
  if (rSession.nRow >= rSession.nScroll + nShown) rSession.nScroll = (rSession.nRow - nShown + 2) & ~1;
  ClampScroll();
}

// Brings the scroll position and the cursor back inside the draft, but does not bring one to the
// other.
void CEditor::ClampScroll() {
  SEditorSession& rSession = CEditorScene::Session();
  const std::int32_t nShown = RowsShown() & ~1;
  const std::int32_t nRows = rSession.sDraft.Rows();
  // The furthest scroll is rounded so that the last row can still be reached: 11 rows with 8 shown
  // give (11 - 8 + 1) & ~1 = 4, and rows 4 to 10 fit. A draft shorter than the view gives 0.
  rSession.nScroll = std::clamp(rSession.nScroll, 0, std::max(0, (nRows - nShown + 1) & ~1));
  rSession.nRow = std::clamp(rSession.nRow, 0, nRows - 1);
  const std::int32_t nLast = CLevelDraft::COLUMNS - 1 - (rSession.nRow % 2);
  rSession.nColumn = std::clamp(rSession.nColumn, 0, nLast);
}

// Moves the view and takes the cursor along, the other way round from KeepCursorShown. An odd step
// loses its last bit: 3 scrolls by 2.
void CEditor::Scroll(std::int32_t nRows) {
  SEditorSession& rSession = CEditorScene::Session();
  rSession.nScroll += nRows & ~1;
  ClampScroll();
  const std::int32_t nShown = std::min(RowsShown(), rSession.sDraft.Rows() - rSession.nScroll);
  rSession.nRow = std::clamp(rSession.nRow, rSession.nScroll, rSession.nScroll + std::max(0, nShown - 1));
  // Needed a second time, because the cursor may have been pulled from a full row to a short one,
  // where its column can be out of range.
  ClampScroll();
}

// The eraser has the highest number, right after the bubble kinds, so it closes the range.
void CEditor::SelectKind(std::int32_t nKind) {
  CEditorScene::Session().nKind = std::clamp(nKind, 0, static_cast<std::int32_t>(SEditorSession::ERASER));
}

void CEditor::SelectColour(std::int32_t nDigit) {
  SEditorSession& rSession = CEditorScene::Session();
  rSession.nDigit = std::clamp(nDigit, 0, Game::CLevelFormat::TOTAL_COLOURS - 1);
  // A colour chosen while the eraser or a kind without colour is in hand means a coloured bubble.
  if (rSession.nKind == SEditorSession::ERASER ||
      !Game::CLevelFormat::IsColoured(static_cast<CLevelDraft::TYPE>(rSession.nKind))) {
    rSession.nKind = CBubbleKinds::COLOURED;
  }
}

void CEditor::NextKind(std::int32_t nStep) {
  constexpr std::int32_t nKinds = SEditorSession::ERASER + 1;
  SEditorSession& rSession = CEditorScene::Session();
  // The remainder of a negative number is negative in C++, so the count is added and the remainder
  // taken again: from kind 0 a step of -1 gives the last one, the eraser.
  rSession.nKind = ((rSession.nKind + nStep) % nKinds + nKinds) % nKinds;
}

void CEditor::NextColour(std::int32_t nStep) {
  constexpr std::int32_t nColours = Game::CLevelFormat::TOTAL_COLOURS;
  // Goes through SelectColour, so stepping the colour with the eraser in hand also changes to a
  // coloured bubble.
  SelectColour(((CEditorScene::Session().nDigit + nStep) % nColours + nColours) % nColours);
}

void CEditor::Undo() {
  // An undo with nothing to take back leaves the note and the proof as they are. The cursor is
  // checked either way, since rows may have come or gone.
  if (CEditorScene::Session().sDraft.Undo()) Changed();
  KeepCursorShown();
}

void CEditor::Redo() {
  if (CEditorScene::Session().sDraft.Redo()) Changed();
  KeepCursorShown();
}

void CEditor::ToggleMirror() {
  CLevelDraft& rDraft = CEditorScene::Session().sDraft;
  // Changed is not called: the mirror is a setting for drawing, which OpenCode carries over from
  // one draft to the next, so a proof of the level still holds.
  rDraft.SetMirror(!rDraft.Mirror());
}

void CEditor::AddRow() {
  SEditorSession& rSession = CEditorScene::Session();
  if (const std::string szWhy = rSession.sDraft.AddRow(); !szWhy.empty()) return Refuse(szWhy);
  Changed();
  // The new row is the one to draw on next.
  rSession.nRow = rSession.sDraft.Rows() - 1;
  // A move by nothing: it clamps the column to the new row and scrolls the row into view.
  MoveCursor(0, 0);
}

void CEditor::RemoveRow() {
  if (const std::string szWhy = CEditorScene::Session().sDraft.RemoveRow(); !szWhy.empty()) return Refuse(szWhy);
  Changed();
  // The cursor may have stood on the row that went.
  MoveCursor(0, 0);
}

void CEditor::StepShots(std::int32_t nStep) {
  CLevelDraft& rDraft = CEditorScene::Session().sDraft;
  const std::int32_t nShots =
      std::clamp(rDraft.Shooters() + nStep, Game::SLevelFile::MIN_SHOOTERS, Game::SLevelFile::MAX_SHOOTERS);
  // At either limit the clamped number equals the present one, so a further press changes nothing
  // and leaves an open proof alone.
  if (nShots != rDraft.Shooters() && rDraft.SetShooters(nShots).empty()) Changed();
}

void CEditor::StepStars(std::int32_t nStep) {
  CLevelDraft& rDraft = CEditorScene::Session().sDraft;
  // The limits need not be multiples of the step: 30 stars less 50 gives 0.
  const std::int32_t nStars = std::clamp(rDraft.Stars() + nStep, 0, Game::SLevelFile::MAX_STARS);
  if (nStars != rDraft.Stars() && rDraft.SetStars(nStars).empty()) Changed();
}

void CEditor::ToggleGoal() {
  CLevelDraft& rDraft = CEditorScene::Session().sDraft;
  rDraft.SetGoal(rDraft.Goal() == Game::SLevelFile::POP_IN_TIME ? Game::SLevelFile::POP_THE_TOP
                                                                : Game::SLevelFile::POP_IN_TIME);
  Changed();
}

namespace {
// Plays sFile as a shared level that comes back to the editor; false when it has no code.
bool PlayShared(const Game::SLevelFile& sFile, std::string& szWhy) {
  // Encoded before anything is set, so a level without a code leaves the shared level and the
  // scene untouched. The code is also what the checksum handed on with the level is taken from.
  const std::optional<std::string> szCode = Game::CLevelCode::Encode(sFile, szWhy);
  if (!szCode) return false;
  Game::CLevels::SetSharedLevel(sFile, Game::CLevelCode::Checksum(*szCode));
  // The level and the way back are both set before the play scene is asked for, as they belong to
  // the scene about to be built.
  Game::SetSharedHome(CEditorScene::SCENE_NAME);
  App::LoadScene(App::SCENE_GAME);
  return true;
}
}  // namespace

// Two checks can refuse: the draft's own fault, then the encoding inside PlayShared. Either way
// the reason goes to the note and the editor stays.
void CEditor::Play() {
  const CLevelDraft& rDraft = CEditorScene::Session().sDraft;
  if (const std::string szFault = rDraft.Fault(); !szFault.empty()) return Refuse(szFault);
  std::string szWhy;
  if (!PlayShared(rDraft.File(), szWhy)) Refuse(szWhy);
}

// Starts a search and returns; StepProof does the work over the following frames. A second call
// drops the search under way and begins again with the draft as it is now.
void CEditor::Prove() {
  const CLevelDraft& rDraft = CEditorScene::Session().sDraft;
  if (const std::string szFault = rDraft.Fault(); !szFault.empty()) return Refuse(szFault);
  CloseShare();
  // The old result goes first, so the panel cannot show it as the answer to the new search.
  KeptProof().reset();
  m_rData->sProving = rDraft.File();
  // The pivot follows the view, which the screen's shape sets: the line is searched for the view
  // play will have on this screen (CGameCamera's fit, and the grid's highest camera target).
  m_rData->rSearch = std::make_unique<Game::Rules::CLineSearch>(
      m_rData->sProving, Game::CLevels::SectionColourMap(Section()), engine::Engine::Current().RandomSeed(),
      kProofBudget, Game::CGrid::PlayView());
  ProofPanel->SetActive(true);
}

// Called once a frame, it spends one slice on the search, so the editor keeps drawing and
// answering while a long proof runs.
void CEditor::StepProof() {
  if (!m_rData->rSearch) return;
  m_rData->rSearch->Step(ProofSlice);
  if (!m_rData->rSearch->Done()) return;
  // A reference into the search, so all that is kept has to be copied out of it before the reset
  // below.
  const Game::Rules::SProof& sProof = m_rData->rSearch->Result();
  KeptProof() = SKeptProof{m_rData->sProving,
                           {sProof.bWon, sProof.nShotsUsed, sProof.nStars, sProof.nSuggestedStars, sProof.Script()}};
  m_rData->rSearch.reset();
}

bool CEditor::Proving() const { return m_rData->rSearch != nullptr; }

// Empty until a search has finished. A result without a win is a proof too, with bWon false.
std::optional<CEditor::SProofView> CEditor::Proof() const {
  if (!KeptProof()) return std::nullopt;
  return KeptProof()->sView;
}

// Plays the level that was proved rather than the draft, which may have changed since; the script
// would not fit another level.
void CEditor::ShowMe() {
  if (!KeptProof() || !KeptProof()->sView.bWon) return;
  std::string szWhy;
  if (!PlayShared(KeptProof()->sLevel, szWhy)) return Refuse(szWhy);
  // The change of scene has been asked for but the editor's scene is still the active one. The
  // object is made in it and has to be marked persistent to reach the play scene.
  engine::SceneObject* rPlayer = engine::GetScenes().Active().CreateObject("Show Me");
  rPlayer->AddComponent<CShowMe>(KeptProof()->sView.szScript);
  engine::GetScenes().MarkPersistent(rPlayer);
}

void CEditor::UseSuggestedStars() {
  if (!KeptProof() || KeptProof()->sView.nSuggestedStars <= 0) return;
  const std::int32_t nStars = KeptProof()->sView.nSuggestedStars;
  CLevelDraft& rDraft = CEditorScene::Session().sDraft;
  // Does not go through Changed, which would close the panel the button stands on. The kept level
  // gets the same total, and the refusal is cleared here instead.
  if (rDraft.SetStars(nStars).empty()) {
    // Only the star total changed: the line still wins the same level.
    KeptProof()->sLevel.nStars = nStars;
    m_rData->szRefusal.clear();
  }
}

// Stops a running search and hides the panel, but leaves a finished proof in its store. The panel
// is tested for null because Changed can come here too.
void CEditor::CloseProof() {
  m_rData->rSearch.reset();
  if (ProofPanel != nullptr) ProofPanel->SetActive(false);
}

std::string CEditor::ShareLine() const { return m_rData->szShare; }

// The line is made and shown, and outside a browser put on the clipboard as well. Nothing is
// opened when the draft has no code.
void CEditor::Share() {
  const CLevelDraft& rDraft = CEditorScene::Session().sDraft;
  std::string szWhy;
  // With a fault in the draft no code is asked for and szWhy stays empty, which is how the next
  // line knows which of the two reasons to give.
  const std::optional<std::string> szCode = rDraft.Fault().empty() ? rDraft.Code(szWhy) : std::nullopt;
  if (!szCode) return Refuse(szWhy.empty() ? rDraft.Fault() : szWhy);
  const bool bWeb = engine::backend::web::InBrowser();
  // In a browser the page's own address, so that the link opens in another browser.
  m_rData->szShare = bWeb ? engine::backend::web::PageLink("level=" + *szCode) : "hexpop --level " + *szCode;
  if (!bWeb) {
    if (engine::Device* rDevice = engine::GetDevice()) rDevice->SetClipboard(m_rData->szShare);
  }
  // The code has no spaces to break at: it is cut into lines of the panel's width.
  std::string szShown;
  // A line of 80 characters is shown as 34, 34 and 12. Only the shown text is broken; szShare
  // stays in one piece.
  for (std::size_t n = 0; n < m_rData->szShare.size(); n += kShareLineLength) {
    if (!szShown.empty()) szShown += '\n';
    szShown += m_rData->szShare.substr(n, kShareLineLength);
  }
  ShareText->SetText(szShown);
  CloseProof();
  SharePanel->SetActive(true);
  // Set each time, because Save uses the same text for its own answer.
  CopiedNote->GetComponent<engine::UiText>()->SetText(Tr(kCopied));
  CopiedNote->SetActive(!bWeb);
}

// Gives the name the level was kept under, or nothing when it was not. A faulty draft is refused
// in the note; a failed write is answered on the share panel, with the details in the log only.
std::optional<std::string> CEditor::Save() {
  const CLevelDraft& rDraft = CEditorScene::Session().sDraft;
  if (!rDraft.Fault().empty()) {
    Refuse(rDraft.Fault());
    return std::nullopt;
  }
  std::string szError;
  const std::optional<std::string> szName = Game::CMyLevels::Save(rDraft.File(), szError);
  if (!szName) engine::Log(engine::LogLevel::Warning, "cannot keep the level: " + szError);
  CopiedNote->GetComponent<engine::UiText>()->SetText(Tr(szName ? kSaved : kNotSaved));
  CopiedNote->SetActive(true);
  return szName;
}

void CEditor::CloseShare() {
  if (SharePanel != nullptr) SharePanel->SetActive(false);
}

// Replaces the draft by the level in a code. The code may come bare or at the end of a longer
// line: "hexpop --level ABC" is cut to "ABC".
bool CEditor::OpenCode(const std::string& szCode) {
  std::string szText = szCode;
  // A link or a command line holds the code after its last '=' or space.
  if (const std::size_t n = szText.find_last_of("= "); n != std::string::npos) szText = szText.substr(n + 1);
  while (!szText.empty() && std::isspace(static_cast<unsigned char>(szText.back()))) szText.pop_back();
  std::string szWhy;
  const std::optional<Game::SLevelFile> sFile = Game::CLevelCode::Decode(szText, szWhy);
  // Nothing has been touched up to here, so a wrong code leaves the draft, the proof and the
  // cursor as they were.
  if (!sFile) {
    Refuse(kBadCode);
    return false;
  }
  SEditorSession& rSession = CEditorScene::Session();
  const bool bMirror = rSession.sDraft.Mirror();
  // The whole draft object is replaced, the steps it could undo included. The mirror is put back
  // because it belongs to the player's way of drawing, not to the level.
  rSession.sDraft = CLevelDraft(*sFile);
  rSession.sDraft.SetMirror(bMirror);
  // The column is left as it is: row 0 is a full row, so whatever column the cursor had exists
  // there.
  rSession.nRow = 0;
  rSession.nScroll = 0;
  KeptProof().reset();
  Changed();
  CloseShare();
  return true;
}

void CEditor::Paste() {
  std::string szText;
  if (const engine::Device* rDevice = engine::GetDevice()) szText = rDevice->Clipboard();
  OpenCode(szText);
}

// The draft stays in the session, so the editor comes back to it, unless the map hands over
// another one first.
void CEditor::Leave() { App::LoadScene(App::SCENE_MAP); }

const std::string& CEditor::NoteText() const { return m_rData->szNote; }

// Begins a stroke and paints the cell under the pointer at once. The last cell is forgotten first,
// so a second press on the same cell counts again.
void CEditor::FieldDown(engine::Vec2 sScreen) {
  m_rData->sStroke.reset();
  CEditorScene::Session().sDraft.BeginStroke();
  FieldDrag(sScreen);
}

void CEditor::FieldDrag(engine::Vec2 sScreen) {
  // An open panel covers the field without filling the screen, so presses beside it have to be
  // turned away here.
  if (Camera == nullptr || ProofPanel->ActiveSelf() || SharePanel->ActiveSelf()) return;
  const auto sCell = CellAt(Camera->ScreenToWorld(sScreen));
  // Many moves fall within one cell; only the step into another cell paints. Going back to an
  // earlier cell in the same stroke paints it again.
  if (!sCell || sCell == m_rData->sStroke) return;
  m_rData->sStroke = sCell;
  ApplyAt(sCell->first, sCell->second);
}

void CEditor::FieldUp() {
  m_rData->sStroke.reset();
  CEditorScene::Session().sDraft.EndStroke();
}

void CEditor::Start() {
  // A stroke a scene change cut off is over.
  CEditorScene::Session().sDraft.EndStroke();
  // The order matters: Layout finds the field's edges, the scrolling needs them to count the rows
  // shown, and drawing needs the scroll position.
  Layout();
  KeepCursorShown();
  DrawCells();
  DrawLabels();
}

// Handles the search and then the keys and pad, from the most general to the most particular:
// back, the Ctrl combinations, then painting, which an open panel blocks.
void CEditor::Update() {
  engine::Input& rInput = engine::GetInput();
  // Before the test for consumed keys, so that a proof goes on in frames whose keys went
  // elsewhere.
  StepProof();
  if (rInput.KeysConsumed()) return;
  // Both tests are made so that Ctrl counts from the very frame in which it goes down.
  const bool bCtrl = rInput.KeyHeld(engine::Key::Ctrl) || rInput.KeyPressed(engine::Key::Ctrl);
  const auto fnKey = [&](engine::Key key) { return rInput.KeyPressed(key); };
  const auto fnPad = [&](engine::PadButton button) { return rInput.PadPressed(button); };
  // One press undoes one layer: an open proof, else an open share panel, else the editor itself.
  // The keys are consumed first so that nothing else acts on the same press.
  if (rInput.BackReleased()) {
    rInput.ConsumeKeys();
    if (ProofPanel->ActiveSelf()) return CloseProof();
    if (SharePanel->ActiveSelf()) return CloseShare();
    return Leave();
  }
  // Stands before the test for open panels, so undo, redo and paste work with a panel up. The
  // return keeps a key pressed with Ctrl from painting or moving as well.
  if (bCtrl) {
    if (fnKey(engine::Key::Z)) Undo();
    if (fnKey(engine::Key::Y)) Redo();
    // Volume is the name that the V key goes by here; the help line gives the combination as
    // Ctrl+V.
    if (fnKey(engine::Key::Volume)) Paste();
    if (fnKey(engine::Key::Tab)) NextKind(-1);
    return;
  }
  if (ProofPanel->ActiveSelf() || SharePanel->ActiveSelf()) return;
  if (fnKey(engine::Key::Left) || fnPad(engine::PadButton::Left)) MoveCursor(-1, 0);
  if (fnKey(engine::Key::Right) || fnPad(engine::PadButton::Right)) MoveCursor(1, 0);
  if (fnKey(engine::Key::Up) || fnPad(engine::PadButton::Up)) MoveCursor(0, -1);
  if (fnKey(engine::Key::Down) || fnPad(engine::PadButton::Down)) MoveCursor(0, 1);
  const SEditorSession& rSession = CEditorScene::Session();
  if (fnKey(engine::Key::Enter) || fnKey(engine::Key::Space) || fnPad(engine::PadButton::A))
    ApplyAt(rSession.nColumn, rSession.nRow);
  // Borrows the eraser for one cell and gives the former kind back, so Delete does not change what
  // is in hand.
  if (fnKey(engine::Key::Delete) || fnPad(engine::PadButton::X)) {
    const std::int32_t nKind = rSession.nKind;
    SelectKind(SEditorSession::ERASER);
    ApplyAt(rSession.nColumn, rSession.nRow);
    SelectKind(nKind);
  }
  if (fnKey(engine::Key::Tab) || fnPad(engine::PadButton::Start)) NextKind(1);
  if (fnKey(engine::Key::PageDown) || fnPad(engine::PadButton::Y)) NextColour(1);
  if (fnKey(engine::Key::PageUp)) NextColour(-1);
}

// Draws after the frame's input has been taken in. Layout is repeated because the screen can
// change shape, and the scroll position is clamped after it because the number of rows shown may
// have changed.
void CEditor::LateUpdate() {
  Layout();
  ClampScroll();
  DrawCells();
  DrawLabels();
}

// Fits the bars to the canvas and works out where the field lies between them in the world.
void CEditor::Layout() {
  if (Camera == nullptr || Canvas == nullptr) return;
  const engine::Vec2 sCanvas = Canvas->Size(engine::CurrentScreenSize());
  const float fHalfHeight = Camera->OrthographicSize();
  // World units per canvas unit: a half height of 6.4 and a canvas 1280 high give 12.8 / 1280 =
  // 0.01. A canvas without height keeps that value rather than dividing by zero.
  m_rData->fUnit = sCanvas.y > 0.0f ? 2.0f * fHalfHeight / sCanvas.y : 0.01f;
  // Places are centres: on a canvas 1280 high the top bar stands at 640 - 95 = 545, so its upper
  // edge meets the screen's edge.
  TopBar->GetTransform().SetLocalPosition({0.0f, sCanvas.y * 0.5f - kTopBar * 0.5f, 0.0f});
  BottomBar->GetTransform().SetLocalPosition({0.0f, -sCanvas.y * 0.5f + kBottomBar * 0.5f, 0.0f});
  for (engine::SceneObject* rBar : {TopBar, BottomBar}) {
    auto* rBack = rBar->GetComponent<engine::UiImage>();
    rBack->SetSize({sCanvas.x, rBar == TopBar ? kTopBar : kBottomBar});
  }
  // Covers the whole canvas, bars included; the bars lie over it and take their own presses.
  FieldTouch->SetSize(sCanvas);
  const float fCameraY = Camera->GetTransform().Position().y;
  // With the camera at height 0, a half height of 6.4 and 0.01 per unit, the field reaches from
  // 6.4 - 1.9 = 4.5 down to -6.4 + 4.4 = -2.0.
  m_rData->fFieldTop = fCameraY + fHalfHeight - kTopBar * m_rData->fUnit;
  m_rData->fFieldBottom = fCameraY - fHalfHeight + kBottomBar * m_rData->fUnit;
}

// Redraws the rows in view by giving each pooled view the look of the cell it stands for now.
// Nothing is remembered from the last frame, so each property a view can have must be set again.
void CEditor::DrawCells() {
  const SEditorSession& rSession = CEditorScene::Session();
  const CLevelDraft& rDraft = rSession.sDraft;
  // Row nScroll's top touches the top bar; the field object stands where row 0 would be.
  const float fFirstRowY = m_rData->fFieldTop - kFieldGap - Game::CConst::BUBBLE_RADIUS;
  // Scrolling lifts the whole field: at scroll 2 it stands two rows higher, and row 2 comes to
  // where row 0 was. CellCentre and CellAt rely on this place.
  const float fFieldY = fFirstRowY + static_cast<float>(rSession.nScroll) * Game::CConst::BUBBLE_SPACE;
  Field->GetTransform().SetPosition({0.0f, fFieldY, 0.0f});

  const std::int32_t nShown = std::min(RowsShown(), rDraft.Rows() - rSession.nScroll);
  // Short rows get a view for their missing last cell too, which keeps the sum from view to row
  // and column simple; the loop switches that view off.
  const std::size_t nViews = static_cast<std::size_t>(std::max(0, nShown)) * CLevelDraft::COLUMNS;
  engine::Scene& rScene = Object().GetScene();
  while (m_rData->rCells.size() < nViews) {
    SData::SCellView sView;
    sView.rObject = rScene.CreateObject("Cell", Field);
    sView.rBubble = sView.rObject->AddComponent<engine::SpriteRenderer>();
    sView.rBubble->SetSortingLayer("Bubbles");
    engine::SceneObject* rMask = rScene.CreateObject("Mask", sView.rObject);
    sView.rMask = rMask->AddComponent<engine::SpriteRenderer>();
    sView.rMask->SetSortingLayer("Bubbles");
    // Over the bubble, which is on the same sorting layer.
    sView.rMask->SetSortingOrder(1);
    m_rData->rCells.push_back(sView);
  }
  const auto nSection = Section();
  const auto rColours = Game::CLevels::SectionColourMap(nSection);
  for (std::size_t n = 0; n < m_rData->rCells.size(); ++n) {
    SData::SCellView& sView = m_rData->rCells[n];
    const bool bShown = n < nViews;
    sView.rObject->SetActive(bShown);
    if (!bShown) continue;
    const auto nColumn = static_cast<std::int32_t>(n % CLevelDraft::COLUMNS);
    const std::int32_t nRow = rSession.nScroll + static_cast<std::int32_t>(n / CLevelDraft::COLUMNS);
    // The last cell of an odd row lies outside the field.
    if (nRow % 2 == 1 && nColumn == CLevelDraft::COLUMNS - 1) {
      sView.rObject->SetActive(false);
      continue;
    }
    const engine::Vec2 sAt = Game::CGridRules::GridToArea({nColumn, nRow});
    sView.rObject->GetTransform().SetLocalPosition({sAt.x, sAt.y, 0.0f});
    const CLevelDraft::SCell sCell = rDraft.At(nColumn, nRow);
    // A view may have shown a masked kind before, so the mask is hidden first and brought back
    // only where it is wanted.
    sView.rMask->SetVisible(false);
    if (!sCell.bFilled) {
      sView.rBubble->SetSprite(m_rData->sEmpty);
      sView.rBubble->SetColor(kEmptyCell);
      continue;
    }
    // Takes off the faint tint the view has if it stood for an empty cell.
    sView.rBubble->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    const auto nKind = static_cast<std::size_t>(sCell.type);
    if (Game::CLevelFormat::IsColoured(sCell.type)) {
      // Two lookups: the cell's digit gives the section's colour number, and that gives the
      // picture. The same level is drawn in other colours in another section.
      sView.rBubble->SetSprite(
          m_rData->sColours[static_cast<std::size_t>(rColours[static_cast<std::size_t>(sCell.nDigit)])]);
      if (m_rData->sMasks[nKind]) {
        sView.rMask->SetSprite(m_rData->sMasks[nKind]);
        sView.rMask->SetVisible(true);
      }
    } else {
      sView.rBubble->SetSprite(m_rData->sKinds[nKind]);
    }
  }
  const engine::Vec2 sCursor = CellCentre(rSession.nColumn, rSession.nRow);
  Cursor->GetTransform().SetPosition({sCursor.x, sCursor.y, 0.0f});
  // The cursor lies in the world and would otherwise show through beside the bars when its row is
  // scrolled out of view.
  const bool bCursorShown = rSession.nRow >= rSession.nScroll && rSession.nRow < rSession.nScroll + nShown;
  Cursor->SetVisible(bCursorShown);
}

void CEditor::DrawLabels() {
  const SEditorSession& rSession = CEditorScene::Session();
  const CLevelDraft& rDraft = rSession.sDraft;
  RowsLabel->SetText(Tr(kRowsLabel, rDraft.Rows()));
  ShotsLabel->SetText(Tr(kShotsLabel, rDraft.Shooters()));
  StarsLabel->SetText(Tr(kStarsLabel, rDraft.Stars()));
  GoalLabel->SetText(Tr(kGoals[rDraft.Goal() == Game::SLevelFile::POP_IN_TIME ? 1 : 0]));
  MirrorButton->SetHighlightLook(rDraft.Mirror());
  const auto rColours = Game::CLevels::SectionColourMap(Section());
  for (std::size_t n = 0; n < KindButtons.size(); ++n) {
    // Compares the button's place in the list with the kind's number, so the table has to be in
    // order of its types, with the eraser's button last.
    KindButtons[n]->SetHighlightLook(static_cast<std::int32_t>(n) == rSession.nKind);
    // Coloured kinds are shown in the colour in hand, so the palette shows what a press would
    // paint. The first test leaves out the eraser, which has no entry in the table.
    if (n < CBubbleKinds::KINDS.size() && CBubbleKinds::KINDS[n].bColoured) {
      KindButtons[n]->SetSprite(
          m_rData->sColours[static_cast<std::size_t>(rColours[static_cast<std::size_t>(rSession.nDigit)])]);
    }
  }
  const bool bColoured = rSession.nKind != SEditorSession::ERASER &&
                         Game::CLevelFormat::IsColoured(static_cast<CLevelDraft::TYPE>(rSession.nKind));
  for (std::size_t n = 0; n < ColourButtons.size(); ++n) {
    ColourButtons[n]->SetSprite(m_rData->sColours[static_cast<std::size_t>(rColours[n])]);
    ColourButtons[n]->SetHighlightLook(bColoured && static_cast<std::int32_t>(n) == rSession.nDigit);
  }
  // Puts a ring on the button it is given, or hides it for null. The button and the ring share one
  // parent, so the local place can be copied.
  const auto fnRing = [](engine::UiImage* rRing, const engine::UiImage* rAround) {
    rRing->SetVisible(rAround != nullptr);
    if (rAround != nullptr) rRing->GetTransform().SetLocalPosition(rAround->GetTransform().LocalPosition());
  };
  fnRing(KindRing, KindButtons.at(static_cast<std::size_t>(rSession.nKind)));
  fnRing(ColourRing, bColoured ? ColourButtons.at(static_cast<std::size_t>(rSession.nDigit)) : nullptr);
  // A refusal, the answer to the last action, goes before the standing fault of the draft, which
  // comes back once the refusal is cleared.
  m_rData->szNote = !m_rData->szRefusal.empty() ? Reason(m_rData->szRefusal) : Reason(rDraft.Fault());
  Note->SetText(m_rData->szNote);

  if (ProofPanel->ActiveSelf()) {
    const bool bDone = !Proving() && KeptProof().has_value();
    const float fProgress = Proving() ? m_rData->rSearch->Progress() : 1.0f;
    ProofFill->GetTransform().SetLocalScale({std::clamp(fProgress, 0.0f, 1.0f), 1.0f, 1.0f});
    // Starts as three empty texts, so lines not filled below wipe what an earlier proof left on
    // the panel.
    std::array<std::string, 3> rLines;
    if (!bDone) {
      rLines[0] = Tr(kProving);
    } else {
      const SProofView& s = KeptProof()->sView;
      rLines[0] = s.bWon ? Tr(kWonIn, s.nShotsUsed) : Tr(kNoWin);
      if (s.bWon) {
        rLines[1] = Tr(kStarsReached, s.nStars);
        rLines[2] = Tr(kSuggested, s.nSuggestedStars);
      }
    }
    for (std::size_t n = 0; n < ProofLines.size() && n < rLines.size(); ++n) ProofLines[n]->SetText(rLines[n]);
    // Both buttons need a winning line, so they stay hidden during the search and after one that
    // found none.
    ProofButtons->SetActive(bDone && KeptProof()->sView.bWon);
    if (bDone && KeptProof()->sView.bWon) UseStarsLabel->SetText(Tr(kUse, KeptProof()->sView.nSuggestedStars));
  }
}

// --- The scene -----------------------------------------------------------------------------

void CEditorScene::Build(engine::Scene& rScene) {
  // Whatever was played from here is over; what is drawn comes from the session.
  Game::CLevels::EndSharedLevel();
  // Without this, a game started later from elsewhere would return to the editor.
  Game::SetSharedHome(nullptr);
  if (std::optional<Game::SLevelFile>& rPending = PendingDraft()) {
    SEditorSession& rSession = Session();
    // A handed-over draft starts a new session, with the cursor, kind and scroll position at their
    // defaults. Without one the old session goes on, as after a test play.
    rSession = SEditorSession{};
    rSession.sDraft = CLevelDraft(*rPending);
    rPending.reset();
    KeptProof().reset();
  }
  engine::SortingLayers::Define(CGameScene::SortingLayers());

  // The play scene's camera and canvas: the whole width of the field with its outer bubbles.
  engine::SceneObject* rCameraObject = rScene.CreateObject("Main Camera");
  auto* rCamera = rCameraObject->AddComponent<engine::Camera>();
  rCamera->SetBackgroundColor({0.55f, 0.8f, 0.95f, 1.0f});
  rCameraObject->AddComponent<Game::CGameCamera>();
  rCameraObject->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
  engine::SceneObject* rCanvasObject = rScene.CreateObject("Canvas");
  auto* rCanvas = rCanvasObject->AddComponent<engine::Canvas>();
  rCanvas->SetReferenceResolution(kReference);
  // Matching the width alone keeps the canvas 800 units across on any screen; its height follows
  // the screen's shape, which is why Layout places the bars.
  rCanvas->SetMatchWidthOrHeight(0.0f);
  rCanvas->SetCamera(rCamera);
  rCanvasObject->AddComponent<CCanvas>(rCanvas);

  // Made before the widgets, since their callbacks capture this pointer.
  auto* rEditor = rScene.CreateObject("Editor")->AddComponent<CEditor>();
  rEditor->Camera = rCamera;
  rEditor->Canvas = rCanvas;
  AddBackdrop(rScene, "background_section_" + std::to_string(rEditor->Section()), "Background");

  // The field: its touch surface under everything else of the canvas, its cells in the world.
  engine::SceneObject* rTouch = AddUiObject(rScene, "FieldTouch", rCanvasObject, {0.0f, 0.0f});
  auto* rTouchImage = rTouch->AddComponent<engine::UiImage>();
  // Fully transparent, yet still an image, so it can take presses for CEditorField.
  rTouchImage->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
  rTouch->AddComponent<CEditorField>(rEditor);
  rEditor->Field = rScene.CreateObject("Field");
  rEditor->FieldTouch = rTouchImage;
  engine::SceneObject* rCursor = rScene.CreateObject("Cursor");
  rEditor->Cursor = rCursor->AddComponent<engine::SpriteRenderer>(Art("focus_ring"));
  rEditor->Cursor->SetDrawSize({0.95f, 0.95f});
  rEditor->Cursor->SetSortingLayer("Effects");

  // The top bar: back, undo, redo, mirror and goal; then rows, shots and star total.
  engine::UiImage* rTop = Bar(rScene, "TopBar", rCanvasObject);
  engine::SceneObject* rTopObject = &rTop->Object();
  rEditor->TopBar = rTopObject;
  // The bar's middle is 0 and its upper edge 95, so the two rows of buttons stand at 47 and -45.
  const float fRow1 = kTopBar * 0.5f - 48.0f;
  const float fRow2 = kTopBar * 0.5f - 140.0f;
  IconButton(rScene, "Back", rTopObject, {-355.0f, fRow1}, "button_map", 66.0f, [rEditor] { rEditor->Leave(); });
  WideButton(rScene, "Undo", rTopObject, {-215.0f, fRow1}, "button_wide_blue", kTopScale, Tr("Undo"),
             [rEditor] { rEditor->Undo(); });
  WideButton(rScene, "Redo", rTopObject, {-45.0f, fRow1}, "button_wide_blue", kTopScale, Tr("Redo"),
             [rEditor] { rEditor->Redo(); });
  engine::UiButton* rMirror = WideButton(rScene, "Mirror", rTopObject, {125.0f, fRow1}, "button_wide_blue", kTopScale,
                                         Tr("Mirror"), [rEditor] { rEditor->ToggleMirror(); });
  rEditor->MirrorButton = rMirror->Object().GetComponent<engine::UiImage>();
  // The words are left empty here and in the other changing labels; DrawLabels fills them before
  // they are seen.
  WideButton(
      rScene, "Goal", rTopObject, {305.0f, fRow1}, "button_wide_green", kTopScale, "",
      [rEditor] { rEditor->ToggleGoal(); }, &rEditor->GoalLabel);
  rEditor->GoalLabel->SetFontSize(kGoalFont);
  struct SStepper {
    const char* szName;
    float fX;
    engine::UiText** rLabel;
    std::function<void(int)> fnStep;
  };
  // Each stepper names the editor's field that is to receive its label, and a function that takes
  // -1 or 1. The array ends with Build.
  const SStepper rSteppers[] = {
      {"Rows", -265.0f, &rEditor->RowsLabel, [rEditor](int n) { n > 0 ? rEditor->AddRow() : rEditor->RemoveRow(); }},
      {"Shots", 0.0f, &rEditor->ShotsLabel, [rEditor](int n) { rEditor->StepShots(n); }},
      {"Stars", 265.0f, &rEditor->StarsLabel, [rEditor](int n) { rEditor->StepStars(n * kStarStep); }},
  };
  for (const SStepper& s : rSteppers) {
    // A copy for the two callbacks to hold, since they outlive the array.
    const auto fnStep = s.fnStep;
    IconButton(rScene, std::string(s.szName) + "Less", rTopObject, {s.fX - 108.0f, fRow2}, "button_minus", 44.0f,
               [fnStep] { fnStep(-1); });
    IconButton(rScene, std::string(s.szName) + "More", rTopObject, {s.fX + 108.0f, fRow2}, "button_plus", 44.0f,
               [fnStep] { fnStep(1); });
    *s.rLabel = AddText(rScene, std::string(s.szName) + "Label", rTopObject, "", kLabelFont, kLabelBox,
                        {s.fX, fRow2 + 2.0f}, TEXT_LIGHT);
  }

  // The bottom bar: the help lines, the note, the kinds, the colours, and the level's actions.
  engine::UiImage* rBottom = Bar(rScene, "BottomBar", rCanvasObject);
  engine::SceneObject* rBottomObject = &rBottom->Object();
  rEditor->BottomBar = rBottomObject;
  // The bar's lower edge; the places below are heights above it. The help lines start at 420 and
  // go down by 27: 420, 393, 366.
  const float fBase = -kBottomBar * 0.5f;
  for (std::size_t n = 0; n < std::size(kHelp); ++n) {
    AddText(rScene, "Help", rBottomObject, Tr(kHelp[n]), kHelpFont, kHelpBox,
            {0.0f, fBase + 420.0f - 27.0f * static_cast<float>(n)}, {0.85f, 0.8f, 0.95f, 1.0f});
  }
  rEditor->Note = AddText(rScene, "Note", rBottomObject, "", kNoteFont, kNoteBox, {0.0f, fBase + 312.0f},
                          {1.0f, 0.85f, 0.55f, 1.0f});
  // Scrolling for the pointer, at the ends of the note's line; the keys scroll with the cursor.
  IconButton(rScene, "ScrollUp", rBottomObject, {-362.0f, fBase + 312.0f}, "button_left", 52.0f,
             [rEditor] { rEditor->Scroll(-2); })
      ->GetTransform()
      .SetLocalRotation(-90.0f);
  // The same picture of a left arrow is used twice, turned a quarter to point up or down. The step
  // is a pair of rows, the smallest that Scroll takes.
  IconButton(rScene, "ScrollDown", rBottomObject, {362.0f, fBase + 312.0f}, "button_left", 52.0f,
             [rEditor] { rEditor->Scroll(2); })
      ->GetTransform()
      .SetLocalRotation(90.0f);
  // Appends each button to KindButtons, so the order of the calls is the order DrawLabels counts
  // on.
  const auto fnKindButton = [&](std::int32_t nKind, const char* szSprite, float fX) {
    engine::UiButton* rButton = IconButton(rScene, "Kind " + std::to_string(nKind), rBottomObject, {fX, fBase + 240.0f},
                                           szSprite, 62.0f, [rEditor, nKind] { rEditor->SelectKind(nKind); });
    rEditor->KindButtons.push_back(rButton->Object().GetComponent<engine::UiImage>());
    return rButton;
  };
  for (const CBubbleKinds::SKind& sKind : CBubbleKinds::KINDS) {
    // Places 71 units apart around kind 5: kind 0 stands at -355, and the eraser takes 355 at the
    // other end.
    const float fX = (static_cast<float>(sKind.type) - 5.0f) * 71.0f;
    // A kind without a picture of its own gets the first colour's for now; DrawLabels gives
    // coloured kinds the right one.
    engine::UiButton* rButton = fnKindButton(sKind.type, sKind.szArt != nullptr ? sKind.szArt : kColourArt[0], fX);
    engine::UiImage* rMask = nullptr;
    if (sKind.szMask != nullptr) {
      rMask = AddImage(rScene, "Mask", &rButton->Object(), sKind.szMask, {0.0f, 0.0f});
      rMask->SetSize({62.0f, 62.0f});
    }
    // Null is stored too, so that the masks keep the same index as the kinds.
    rEditor->KindMasks.push_back(rMask);
  }
  fnKindButton(SEditorSession::ERASER, "button_cross", 5.0f * 71.0f);
  rEditor->KindRing = AddImage(rScene, "KindRing", rBottomObject, "focus_ring", {0.0f, fBase + 240.0f});
  rEditor->KindRing->SetSize({78.0f, 78.0f});
  // 84 units apart around colour 4, so colour 0 stands at -336. The pictures are only a start, as
  // the section's colours are put on by DrawLabels.
  for (std::int32_t n = 0; n < Game::CLevelFormat::TOTAL_COLOURS; ++n) {
    engine::UiButton* rButton = IconButton(rScene, "Colour " + std::to_string(n), rBottomObject,
                                           {(static_cast<float>(n) - 4.0f) * 84.0f, fBase + 148.0f}, kColourArt[0],
                                           70.0f, [rEditor, n] { rEditor->SelectColour(n); });
    rEditor->ColourButtons.push_back(rButton->Object().GetComponent<engine::UiImage>());
  }
  rEditor->ColourRing = AddImage(rScene, "ColourRing", rBottomObject, "focus_ring", {0.0f, fBase + 148.0f});
  rEditor->ColourRing->SetSize({86.0f, 86.0f});
  struct SAction {
    const char* szName;
    const char* szLabel;
    const char* szSprite;
    std::function<void()> fnClick;
  };
  const SAction rActions[] = {
      {"Play", TrNoop("Play"), "button_wide_green", [rEditor] { rEditor->Play(); }},
      {"Prove", TrNoop("Prove"), "button_wide_blue", [rEditor] { rEditor->Prove(); }},
      {"Share", TrNoop("Share"), "button_wide_blue", [rEditor] { rEditor->Share(); }},
      {"Paste", TrNoop("Paste"), "button_wide_blue", [rEditor] { rEditor->Paste(); }},
  };
  // The buttons stand at -290, -97, 96 and 289; at 180 wide each they leave 13 units between them.
  for (std::size_t n = 0; n < std::size(rActions); ++n) {
    const SAction& s = rActions[n];
    engine::UiButton* rButton =
        WideButton(rScene, s.szName, rBottomObject, {-290.0f + 193.0f * static_cast<float>(n), fBase + 55.0f},
                   s.szSprite, kActionScale, Tr(s.szLabel), s.fnClick);
    // A page reaches no clipboard: there a level comes in by its link.
    if (std::string_view(s.szName) == "Paste" && engine::backend::web::InBrowser()) rButton->Object().SetActive(false);
  }

  // The proof's panel: a progress bar, then what the line reaches, with "Show me" and the star
  // total to take.
  engine::UiImage* rProofPanel =
      AddImage(rScene, "ProofPanel", rCanvasObject, "dialog_panel_small", {0.0f, 0.0f}, true);
  engine::SceneObject* rProof = &rProofPanel->Object();
  rEditor->ProofPanel = rProof;
  AddImage(rScene, "BarFrame", rProof, "loading_bar_frame", {0.0f, 150.0f});
  // Set at the bar's left end with its pivot on the left, so the scale from 0 to 1 that DrawLabels
  // gives it makes it grow to the right.
  engine::UiImage* rFill = AddImage(rScene, "BarFill", rProof, "loading_bar_fill", {-120.0f, 150.0f});
  rFill->SetPivot({0.0f, 0.5f});
  rEditor->ProofFill = rFill;
  // Three lines, as many as DrawLabels fills: the shots, the stars reached and the suggested
  // total.
  for (int n = 0; n < 3; ++n) {
    rEditor->ProofLines.push_back(AddText(rScene, "ProofLine", rProof, "", kPanelFont, kPanelBox,
                                          {0.0f, 80.0f - 52.0f * static_cast<float>(n)}, TEXT_DARK));
  }
  // A parent without a picture, so that both buttons can be shown and hidden with one call.
  rEditor->ProofButtons = AddUiObject(rScene, "ProofButtons", rProof, {0.0f, -150.0f});
  WideButton(rScene, "ShowMe", rEditor->ProofButtons, {-120.0f, 0.0f}, "button_wide_green", kPanelScale, Tr("Show me"),
             [rEditor] { rEditor->ShowMe(); });
  WideButton(
      rScene, "UseStars", rEditor->ProofButtons, {120.0f, 0.0f}, "button_wide_blue", kPanelScale, "",
      [rEditor] { rEditor->UseSuggestedStars(); }, &rEditor->UseStarsLabel);
  IconButton(rScene, "CloseProof", rProof, {290.0f, 210.0f}, "button_close", 70.0f,
             [rEditor] { rEditor->CloseProof(); });
  SetSortingLayerTree(*rProof, "Messages");
  // Hidden only after all is attached and on its layer; Prove brings it up.
  rProof->SetActive(false);

  // The share panel: the code as a link or a command, and whether it is on the clipboard.
  engine::UiImage* rSharePanel =
      AddImage(rScene, "SharePanel", rCanvasObject, "dialog_panel_small", {0.0f, 0.0f}, true);
  engine::SceneObject* rShare = &rSharePanel->Object();
  rEditor->SharePanel = rShare;
  rEditor->ShareText = AddText(rScene, "ShareText", rShare, "", kShareFont, kShareBox, {0.0f, 60.0f}, TEXT_DARK);
  WideButton(rScene, "Save", rShare, {0.0f, -110.0f}, "button_wide_green", kPanelScale, Tr("Keep"),
             [rEditor] { rEditor->Save(); });
  IconButton(rScene, "CloseShare", rShare, {290.0f, 210.0f}, "button_close", 70.0f,
             [rEditor] { rEditor->CloseShare(); });
  // Stored as an object, so that Share can hide the note; the text is fetched from it when the
  // words change.
  rEditor->CopiedNote =
      &AddText(rScene, "Copied", rShare, Tr(kCopied), kPanelFont, kPanelBox, {0.0f, -185.0f}, TEXT_DARK)->Object();
  SetSortingLayerTree(*rShare, "Messages");
  rShare->SetActive(false);
}

}  // namespace App
