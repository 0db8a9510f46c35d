// Which SDL renderer draws the window: chosen from the GL driver the machine has.
#pragma once

#include <string>
#include <string_view>

#include "engine/backend/options.h"

namespace engine::backend {

/// The renderer picked, and the reason the log gives for it.
struct RendererChoice {
  bool accelerated = false;
  std::string reason;
};

/// True for GL drivers that rasterise on the CPU (Mesa's llvmpipe, softpipe and swrast).
bool IsSoftwareGlDriver(std::string_view glRenderer);

/// The renderer for a window: forced by `mode`, else the accelerated one only when the GL
/// driver (its GL_RENDERER string; empty when none opens) is a real GPU's. SDL's software
/// renderer drawing straight into the window beats a GL driver that rasterises on the CPU.
RendererChoice ChooseRenderer(RendererMode mode, std::string_view glRenderer);

}  // namespace engine::backend
