// Seam between the layer's shared core and its video backends. Only platform code includes it.
#pragma once

#include "platform/app.h"

#include <string_view>

namespace plat::detail {

// Implemented by the window/display part of the layer: brings the chosen backend's video and
// event source up or down. Called from plat::init and plat::shutdown.
bool backendStartup(Backend backend);
void backendShutdown();

// Shows a modal box through the backend's native message box. Returns false when the backend
// has none (headless) or it failed, so the caller falls back to stderr.
bool backendMessageBox(std::string_view text, std::string_view caption, unsigned flags);

} // namespace plat::detail
