// The memory manager: allocation for tagged blocks and the guard-word checks of object pointers.
#pragma once

#include <cstdint>

class CValidatedObject;

namespace MemoryManager {

// In the word after the virtual-table pointer of every validated object while it is alive.
constexpr uint32_t VALID_OBJECT_BIT_PATTERN = 0xFEEDBEEF;
// What a pointer read from freed memory of the debug heap holds; counts as no object.
constexpr uintptr_t FREED_MEMORY_PATTERN = 0xDDDDDDDD;

void start();
void shutdown();

// size <= 0 is reported and still allocated; out of memory is fatal. The tag is not recorded.
void* GetMem(int size, const char* tag);
// Null and the freed pattern are ignored.
void FreeMem(void* p);

// Reports a warning naming the caller's file and line and returns false for null, the freed
// pattern or a guard word other than VALID_OBJECT_BIT_PATTERN.
bool validateRawPointer(const void* p, uint32_t guard, const char* sourceFile, int line);
// The same check for a validated object, reading its guard word only while it is known to be
// alive; a destroyed object counts as a cleared guard word.
bool validateObject(const CValidatedObject* p, const char* sourceFile, int line);

} // namespace MemoryManager
