// Base of every object whose pointers are checked before use: it carries the guard word right after
// its virtual-table pointer while alive and records itself as live.
#pragma once

#include <cstdint>

class CValidatedObject {
public:
    CValidatedObject();
    virtual ~CValidatedObject();
    // A copy is a new object of its own; assignment leaves identity alone.
    CValidatedObject(const CValidatedObject&) : CValidatedObject() {}
    CValidatedObject& operator=(const CValidatedObject&) { return *this; }

    uint32_t validationCode() const { return validation_code; }

private:
    uint32_t validation_code;
};
