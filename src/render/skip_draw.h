// The skip-draw handler.
#pragma once

namespace SkipDrawHandler {

void startup();

} // namespace SkipDrawHandler
