// The profile table of docs/levels.md ("## Profile"): what every level file must hold, read
// by the level-table and lab tests.
#pragma once

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace level_profile {

struct SProfile {
  int nLevel = 0;
  int nRows = 0;
  std::map<std::string, int> rCounts;  // by kind name, as the lab names them
  std::vector<std::string> rColours;   // colour names, as the lab names them

  int Bubbles() const {
    int n = 0;
    for (const auto& [szKind, nCount] : rCounts) n += nCount;
    return n;
  }
};

inline std::vector<std::string> Cells(const std::string& szLine) {
  std::vector<std::string> rCells;
  std::stringstream sLine(szLine);
  std::string szCell;
  std::getline(sLine, szCell, '|');  // before the first bar
  while (std::getline(sLine, szCell, '|')) {
    const auto nStart = szCell.find_first_not_of(' ');
    const auto nEnd = szCell.find_last_not_of(' ');
    rCells.push_back(nStart == std::string::npos ? "" : szCell.substr(nStart, nEnd - nStart + 1));
  }
  if (!rCells.empty() && rCells.back().empty()) rCells.pop_back();
  return rCells;
}

/// Every row of the table, by level; empty when the section or its table is missing.
inline std::vector<SProfile> Read() {
  std::ifstream sIn(std::string(HEXPOP_SOURCE_DIR) + "/docs/levels.md");
  std::vector<SProfile> rProfiles;
  std::vector<std::string> rHeader;
  bool bInSection = false;
  for (std::string szLine; std::getline(sIn, szLine);) {
    if (szLine.rfind("## ", 0) == 0) bInSection = szLine == "## Profile";
    if (!bInSection || szLine.rfind("|", 0) != 0 || szLine.rfind("|---", 0) == 0) continue;
    const std::vector<std::string> rCells = Cells(szLine);
    if (rHeader.empty()) {
      rHeader = rCells;
      continue;
    }
    if (rCells.size() != rHeader.size() || rHeader.size() < 3) continue;
    SProfile sProfile;
    sProfile.nLevel = std::atoi(rCells[0].c_str());
    sProfile.nRows = std::atoi(rCells[1].c_str());
    for (std::size_t n = 2; n + 1 < rCells.size(); ++n) sProfile.rCounts[rHeader[n]] = std::atoi(rCells[n].c_str());
    std::stringstream sColours(rCells.back());
    for (std::string szColour; sColours >> szColour;) {
      if (szColour != "-") sProfile.rColours.push_back(szColour);
    }
    rProfiles.push_back(sProfile);
  }
  return rProfiles;
}

}  // namespace level_profile
