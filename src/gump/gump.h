// The base of every window the program draws, as the application uses it.
#pragma once

class CGump {
public:
    CGump() = default;
    // A deleted gump leaves no focus reference behind.
    virtual ~CGump();
    CGump(const CGump&) = delete;
    CGump& operator=(const CGump&) = delete;

    // The character operation: a character code, or a special key as 0xE000 + virtual key.
    virtual void OnCharacter(int code);

    CGump* GetParent() const { return parent_; }
    void SetParent(CGump* parent) { parent_ = parent; }

private:
    CGump* parent_ = nullptr;
};

// The single-line text entries; a paste into them stops at the first line end.
class CInputControlGump : public CGump {};
class CUnicodeInputControlGump : public CGump {};

// The game view.
class CMapGump : public CGump {
public:
    // Walks the player towards the pointer while the right button is held.
    static void WalkTowardCursor();
};
