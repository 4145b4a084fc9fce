// The player's own mobile, as far as the application state uses it. The object model fills in the
// rest of the class.
#pragma once

#include "core/validated_object.h"

#include <cstdint>

class CPlayerMobile : public CValidatedObject {
public:
    explicit CPlayerMobile(uint32_t serial) : serial_(serial) {}

    uint32_t GetSerial() const { return serial_; }
    void SetSerial(uint32_t serial) { serial_ = serial; }

    uint16_t GetBody() const { return body_; }
    void SetBody(uint16_t body) { body_ = body; }
    // The dead wear one of the two ghost bodies.
    bool IsGhostBody() const { return body_ == 402 || body_ == 403; }

    bool IsWarMode() const { return warMode_ != 0; }
    void SetWarMode(uint8_t mode) { warMode_ = mode; }

    int32_t GetPersonalLight() const { return personalLight_; }
    void SetPersonalLight(int32_t level) { personalLight_ = level; }

private:
    uint32_t serial_ = 0;
    uint16_t body_ = 0;
    uint8_t warMode_ = 0;
    int32_t personalLight_ = 0;
};
