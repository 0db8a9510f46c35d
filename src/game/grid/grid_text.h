// The grid as text: the row format the level lab and the play reports share.
#pragma once

#include <string>
#include <vector>

namespace Game {

class CGridRules;

/// Rows 0 to the lowest row that holds a bubble, each as 11 tokens joined by single spaces:
/// ".." empty, else the kind's letter (levels/bubble_kinds.h) followed by the colour value
/// 0..8 for the coloured kinds or "-" for the others: "c3", "w0", "m5"; "t-" stone, "g-"
/// glass, "v-" evil, "e-" electric, "k-" spikes.
std::vector<std::string> GridRowTexts(const CGridRules& rGrid);

}  // namespace Game
