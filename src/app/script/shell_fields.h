// The report fields of the whole run: progress, music, effects and advertising.
#pragma once

#include <vector>

#include "app/script/report.h"

namespace App {

/// "section", "highestLevel", "musicTrack" (the stored "Music Track"), "soundsPlayed" (plays per
/// effect clip since start), "interstitialsShown" and "adRequests" (each load with its view and
/// its non-personalised flag). Written in every scene.
const std::vector<CReport::SField>& ShellReportFields();

}  // namespace App
