// The overhead texts of objects the server deleted, kept a few seconds for their return: an object
// deleted and sent again within 4 seconds shows its texts again.
#pragma once

#include <cstdint>

class CObj;

namespace BarkStash {

// Each overhead text of the object, newest first.
void Save(const CObj& object);
// The object's stashed texts become its overhead texts again, unjournalled.
void Restore(CObj& object);
// Once a second: every entry ages; at 5 it goes.
void Age();
// Every entry goes: at the program's end.
void Clear();
int32_t Count();

} // namespace BarkStash
