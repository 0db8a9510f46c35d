// A simple aiming player for tests: traces the straight flight of a shot for many angles and
// picks the one whose landing pops (and drops) the most bubbles.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "game/launcher/crossbow.h"
#include "game/pieces/bounce_off_walls.h"
#include "game/pieces/shooter.h"
#include "game/play/grid_play.h"

namespace play_test {

class CAim {
 public:
  /// The crossbow's angle (degrees, the pull's convention) that does the most good now.
  static float BestAngle(const Game::CGrid& rGrid) {
    const Game::CShooter* rShooter = rGrid.Crossbow != nullptr ? rGrid.Crossbow->Shooter() : nullptr;
    if (rShooter == nullptr) return 0.0f;
    const engine::Vec2 sPivot = rGrid.Crossbow->GetTransform().Position().XY();
    float fBest = 0.0f;
    float fBestScore = -1.0f;
    for (float fAngle = -72.0f; fAngle <= 72.0f; fAngle += 1.0f) {
      Game::CGrid::POS sCell;
      if (!Land(rGrid, sPivot, fAngle, sCell)) continue;
      // Prefer big pops and drops; near misses build groups for later shots.
      const float fScore = Score(rGrid, sCell, rShooter->Colour()) - 0.001f * std::fabs(fAngle);
      if (fScore > fBestScore) {
        fBestScore = fScore;
        fBest = fAngle;
      }
    }
    return fBest;
  }

 private:
  // The cell a shot fired at fAngle settles in, following the shooter's rules: the last empty
  // cell its centre crossed before it touched a bubble or passed the top row.
  static bool Land(const Game::CGrid& rGrid, engine::Vec2 sFrom, float fAngle, Game::CGrid::POS& sCell) {
    const float fRadians = fAngle * 0.017453292f;
    engine::Vec2 sDir{-std::sin(fRadians), std::cos(fRadians)};
    engine::Vec2 sAt = sFrom;
    bool bAny = false;
    const float fReach = 0.35f + 0.39f;
    for (int nStep = 0; nStep < 4000; ++nStep) {
      sAt = sAt + sDir * 0.02f;
      if ((sAt.x <= -Game::CBounceOffWalls::SIDE_LIMIT && sDir.x < 0.0f) ||
          (sAt.x >= Game::CBounceOffWalls::SIDE_LIMIT && sDir.x > 0.0f)) {
        sDir.x = -sDir.x;
      }
      if (sAt.x > -Game::CShooter::SIDE_LIMIT && sAt.x < Game::CShooter::SIDE_LIMIT && sAt.y < 0.0f) {
        const Game::CGrid::POS sHere = Game::CGrid::AreaToGrid(sAt);
        if (rGrid.GetBubbleInGridAtPos(sHere) == nullptr) {
          sCell = sHere;
          bAny = true;
        }
      }
      if (sAt.y > 0.0f) return bAny;
      const Game::CGrid::POS sNear = Game::CGrid::AreaToGrid(sAt);
      for (std::int32_t dr = -2; dr <= 2; ++dr) {
        for (std::int32_t dc = -2; dc <= 2; ++dc) {
          const Game::CBubble* rBubble = rGrid.GetBubbleInGridAtPos(sNear.nColumn + dc, sNear.nRow + dr);
          if (rBubble == nullptr) continue;
          const engine::Vec2 sCentre = Game::CGrid::GridToArea({sNear.nColumn + dc, sNear.nRow + dr});
          if ((sCentre - sAt).Length() < fReach) return bAny;
        }
      }
    }
    return false;
  }

  // Bubbles popped and dropped by a shot of colour landing in sCell; a pair counts a little.
  static float Score(const Game::CGrid& rGrid, Game::CGrid::POS sCell, Game::CColour::COLOUR colour) {
    std::vector<Game::CGrid::POS> rGroup{sCell};
    std::vector<bool> rSeen(static_cast<std::size_t>(11 * 200), false);
    const auto fnIndex = [](Game::CGrid::POS p) { return static_cast<std::size_t>(p.nRow * 11 + p.nColumn); };
    rSeen[fnIndex(sCell)] = true;
    for (std::size_t n = 0; n < rGroup.size(); ++n) {
      for (std::int32_t d = 0; d < 6; ++d) {
        const Game::CGrid::POS q = Game::CGrid::GetTouchingBubble(rGroup[n], d);
        const Game::CBubble* rBubble = rGrid.GetBubbleInGridAtPos(q);
        if (rBubble == nullptr || rSeen[fnIndex(q)] || !rBubble->IsBubbleTouchable() || rBubble->Colour() != colour)
          continue;
        rSeen[fnIndex(q)] = true;
        rGroup.push_back(q);
      }
    }
    if (rGroup.size() < 3) return 0.4f * static_cast<float>(rGroup.size() - 1);
    // What stays attached to the top once the group is gone.
    std::vector<bool> rAttached(rSeen.size(), false);
    std::vector<Game::CGrid::POS> rOpen;
    for (std::int32_t c = 0; c < 11; ++c) {
      const Game::CGrid::POS p{c, 0};
      if (rGrid.GetBubbleInGridAtPos(p) != nullptr && !rSeen[fnIndex(p)]) {
        rAttached[fnIndex(p)] = true;
        rOpen.push_back(p);
      }
    }
    while (!rOpen.empty()) {
      const Game::CGrid::POS p = rOpen.back();
      rOpen.pop_back();
      for (std::int32_t d = 0; d < 6; ++d) {
        const Game::CGrid::POS q = Game::CGrid::GetTouchingBubble(p, d);
        if (rGrid.GetBubbleInGridAtPos(q) == nullptr || rSeen[fnIndex(q)] || rAttached[fnIndex(q)]) continue;
        rAttached[fnIndex(q)] = true;
        rOpen.push_back(q);
      }
    }
    std::int32_t nDropped = 0;
    for (std::int32_t r = 0; r < 200; ++r) {
      for (std::int32_t c = 0; c < 11; ++c) {
        const Game::CGrid::POS p{c, r};
        if (rGrid.GetBubbleInGridAtPos(p) != nullptr && !rSeen[fnIndex(p)] && !rAttached[fnIndex(p)]) ++nDropped;
      }
    }
    return static_cast<float>(rGroup.size() - 1) + 1.5f * static_cast<float>(nDropped);
  }
};

}  // namespace play_test
