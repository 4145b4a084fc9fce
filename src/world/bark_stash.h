// The overhead texts of objects the server deleted, kept a few seconds for their return.
#pragma once

namespace BarkStash {

// Once a second: ages every stashed text.
void Age();

} // namespace BarkStash
