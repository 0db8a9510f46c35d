// Web addresses the game may hand to the system's browser.
#pragma once

#include <string_view>

namespace engine {

/// True for an absolute http:// or https:// address with a host and no blanks or control
/// characters. Nothing else (file:, javascript:, shell text) is ever opened.
bool IsWebAddress(std::string_view url);

}  // namespace engine
