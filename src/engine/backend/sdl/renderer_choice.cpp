/*
 * Turns the requested mode and the GL driver's name into a renderer choice with a reason for the
 * log. A forced mode returns before the name is looked at, so only Auto depends on it.
 */
#include "engine/backend/sdl/renderer_choice.h"

#include <algorithm>
#include <cctype>

namespace engine::backend {

bool IsSoftwareGlDriver(std::string_view glRenderer) {
  std::string lower(glRenderer);
  // The lambda takes unsigned char because tolower is undefined for negative values other than
  // EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Matches anywhere in the name, so "LLVMpipe (256 bits)" counts as software.
  for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
    if (lower.find(name) != std::string::npos) return true;
  }
  return false;
}

RendererChoice ChooseRenderer(RendererMode mode, std::string_view glRenderer) {
  switch (mode) {
    case RendererMode::Software: return {false, "software, as asked (--renderer software)"};
    case RendererMode::Accelerated: return {true, "accelerated, as asked (--renderer accelerated)"};
    case RendererMode::Auto: break;
  }
  if (glRenderer.empty()) return {false, "software: no GL driver opens here"};
  if (IsSoftwareGlDriver(glRenderer)) {
    return {false, "software: the GL driver (" + std::string(glRenderer) + ") rasterises on the CPU"};
  }
  return {true, "accelerated: the GL driver is a GPU's (" + std::string(glRenderer) + ")"};
}

}  // namespace engine::backend
