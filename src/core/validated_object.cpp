/*
 * Construction sets the guard word, then registers the address; destruction clears the word, then
 * unregisters the address.
 */
#include "core/validated_object.h"

#include "core/memory_manager.h"
#include "core/pointer_registry.h"

CValidatedObject::CValidatedObject() : validation_code(MemoryManager::VALID_OBJECT_BIT_PATTERN) {
    PointerRegistry::RegisterPtr(this);
}

CValidatedObject::~CValidatedObject() {
    validation_code = 0;
    PointerRegistry::UnregisterPtr(this);
}
