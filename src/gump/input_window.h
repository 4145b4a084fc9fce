// The speech input line at the foot of the game view.
#pragma once

#include <memory>

class CInputWindow {
public:
    CInputWindow() = default;
    virtual ~CInputWindow() = default;
    CInputWindow(const CInputWindow&) = delete;
    CInputWindow& operator=(const CInputWindow&) = delete;

    // Typing, editing and Enter of the speech line.
    virtual void OnChar(int character);
    // Non-zero when the speech line used the key.
    virtual int OnKeyDown(int key, int flags);
    // Answers a pending server prompt; type 0 with an empty text cancels it.
    virtual void SendPromptResponse(int type, const char* text);
    // Draws the line again: the focus moved, or what it shows changed.
    virtual void Redraw();

    bool IsPromptPending() const { return promptPending_; }
    void SetPromptPending(bool pending) { promptPending_ = pending; }

private:
    bool promptPending_ = false;
};

extern std::unique_ptr<CInputWindow> g_pInputWindow;
