// Multis: buildings and ships made of many item graphics.
#pragma once

namespace MultiParts {

void startup();

} // namespace MultiParts
