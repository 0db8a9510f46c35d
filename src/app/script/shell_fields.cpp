/*
 * Builds the table of run-wide report fields, each a name paired with a function that reads its
 * value from the running engine when it is called. A function gives a JSON value, or none when
 * what it reads from is absent, such as the audio service, the local advert service or an active
 * editor. The table holds no game state itself, so calling a function again gives the values of
 * that moment.
 */
#include "app/script/shell_fields.h"

#include <array>
#include <string>

#include "app/scenes/editor_scene.h"
#include "base/settings_keys.h"
#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/engine.h"
#include "engine/services/adverts.h"
#include "game/ports/sound.h"
#include "levels/levels.h"

namespace App {
namespace {

using Json = nlohmann::ordered_json;

// The names the effect clips are made under, one for each clip of the sound port (the music's
// tracks are counted apart).
constexpr const auto& EFFECT_CLIPS = Game::CSoundPort::NAMES;

// Null both when there is no advert service and when the service is of another class, so the two
// advert fields need one check for either case.
const engine::LocalAdverts* StandIn(const SReportContext& sContext) {
  return dynamic_cast<const engine::LocalAdverts*>(sContext.rEngine.adverts);
}

}  // namespace

const std::vector<CReport::SField>& ShellReportFields() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const std::vector<CReport::SField> rFields = {
      {"section", [](const SReportContext&) -> std::optional<Json> { return Json(Game::CLevels::CurrentSection()); }},
      {"highestLevel",
       [](const SReportContext&) -> std::optional<Json> { return Json(Game::CLevels::HighestLevel()); }},
      {"musicTrack",
       [](const SReportContext& s) -> std::optional<Json> {
         // This is the "Music Track" entry; the map's own choice is stored apart under
         // "MusicTrack". An absent entry reads as 0.
         return Json(SettingKeys::MUSIC_TRACK.Get(*s.rEngine.settings));
       }},
      {"soundsPlayed",
       [](const SReportContext& s) -> std::optional<Json> {
         if (s.rEngine.audio == nullptr) return std::nullopt;
         Json sCounts = Json::object();
         for (const char* szClip : EFFECT_CLIPS) sCounts[szClip] = s.rEngine.audio->PlayCount(szClip);
         return sCounts;
       }},
      {"interstitialsShown",
       [](const SReportContext& s) -> std::optional<Json> {
         const engine::LocalAdverts* rService = StandIn(s);
         if (rService == nullptr) return std::nullopt;
         return Json(rService->Count("interstitial-show"));
       }},
      {"adRequests",
       [](const SReportContext& s) -> std::optional<Json> {
         const engine::LocalAdverts* rService = StandIn(s);
         if (rService == nullptr) return std::nullopt;
         Json sLoads = Json::array();
         for (const engine::LocalAdverts::Record& sRecord : rService->Records()) {
           // The records hold other operations too, such as "interstitial-show", so only the two
           // loads pass, in the order of the records.
           const bool bBanner = sRecord.operation == "banner-load";
           if (!bBanner && sRecord.operation != "interstitial-load") continue;
           Json sLoad = Json::object();
           sLoad["view"] = bBanner ? "banner" : "interstitial";
           sLoad["slot"] = sRecord.slot;
           sLoad["nonPersonalised"] = sRecord.request.nonPersonalised;
           sLoads.push_back(std::move(sLoad));
         }
         return sLoads;
       }},
      {"editor",
       [](const SReportContext& s) -> std::optional<Json> {
         const CEditor* rEditor = s.rEngine.scenes.FindFirstActive<CEditor>();
         if (rEditor == nullptr) return std::nullopt;
         const Game::CLevelDraft& rDraft = CEditorScene::Session().sDraft;
         Json sEditor = Json::object();
         std::string szWhy;
         // The draft is asked for its code only when it reports no fault. Otherwise "code" is
         // written as a JSON null, so the key is there either way.
         const std::optional<std::string> szCode = rDraft.Fault().empty() ? rDraft.Code(szWhy) : std::nullopt;
         sEditor["code"] = szCode ? Json(*szCode) : Json();
         sEditor["note"] = rEditor->NoteText();
         sEditor["rows"] = rDraft.Rows();
         sEditor["proving"] = rEditor->Proving();
         // Unlike "code", the "proof" key is left out altogether when there is no proof.
         if (const std::optional<CEditor::SProofView> sProof = rEditor->Proof()) {
           sEditor["proof"] = {{"won", sProof->bWon},
                               {"shotsUsed", sProof->nShotsUsed},
                               {"stars", sProof->nStars},
                               {"suggestedStars", sProof->nSuggestedStars},
                               {"script", sProof->szScript}};
         }
         Json sPoints = Json::object();
         // Two numbers in braces become a JSON array, so each point reads as [x, y] under its
         // name.
         for (const auto& [szName, sAt] : rEditor->TouchPoints()) sPoints[szName] = {sAt.x, sAt.y};
         sEditor["points"] = sPoints;
         sEditor["share"] = rEditor->ShareLine();
         return sEditor;
       }},
  };
  return rFields;
}

}  // namespace App
